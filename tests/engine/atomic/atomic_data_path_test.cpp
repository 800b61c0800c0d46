// Where the atomic data file named in an atomic-model file is looked for.

#include "engine/atomic/atomic_data_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name starting with ../../ is joined to the model path cut at its third separator from the end:
// /d/a/atm/c/m.atm gives /d/a, and ../../lib/z06.dat becomes /d/a/lib/z06.dat.
TEST(AtomicAtmPaths, ResolvesNamesRelativeToTwoLevelsAboveTheModelDirectory)
{
    struct Case {
        const char* name;
        // The cases fill these by position: three inputs, then the expected file and directory. An
        // empty dir_in asks for the directory to be derived; an empty dir_out means none was, as
        // for a name that is not relative.
        std::string atm_path, written, dir_in, data_file, dir_out;
    };
    const std::vector<Case> cases = {
        {"blank directory derived from the model path", "/d/a/atm/c/m.atm", "../../lib/z06.dat", "",
         "/d/a/lib/z06.dat", "/d/a"},
        {"backslash separators", "C:\\d\\a\\atm\\c\\m.atm", "../..\\lib\\z06.dat", "",
         "C:\\d\\a\\lib\\z06.dat", "C:\\d\\a"},
        {"given directory used unchanged", "/d/a/atm/c/m.atm", "../../lib/z06.dat", "/data/zz",
         "/data/zz/lib/z06.dat", "/data/zz"},
        {"name not relative used as written", "/d/a/atm/c/m.atm", "/abs/z06.dat", "",
         "/abs/z06.dat", ""},
        {"single ../ is not the relative form", "/d/a/atm/c/m.atm", "../z06.dat", "", "../z06.dat",
         ""},
        {"too few separators leaves the directory blank", "c/m.atm", "../../lib/z06.dat", "",
         "/lib/z06.dat", ""},
        {"slashes searched before backslashes", "/x\\y/a/b/m.atm", "../../z.dat", "", "/x\\y/z.dat",
         "/x\\y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AtomicDataLocation location = resolve_atomic_data_file(c.atm_path, c.written, c.dir_in);
        EXPECT_EQ(location.data_file, c.data_file);
        EXPECT_EQ(location.atomic_data_dir, c.dir_out);
    }
}

}  // namespace
