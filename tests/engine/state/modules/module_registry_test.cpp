// The registry generated from the module tables against the hand
// transcription of the array tables: nothing missing, nothing extra, and
// every element type, extent, fill, routine and owner as transcribed.

#include "module_test_support.h"
#include "transcription.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace module_test {
namespace {

// Extents and conditions are compared without blanks, so that spacing may differ between the
// module tables and the transcription.
std::string without_blanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Removes one outer pair, so that "(n,2)" matches a transcribed "n,2". It looks only at the first
// and last characters and expects them to belong together. The length check keeps an empty text
// from being examined.
std::string without_parentheses(std::string text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') return text.substr(1, text.size() - 2);
    return text;
}

// The transcribed numeric fill as the element type stores it.
double stored_fill(const std::string& element, double value) {
    // Rounds as the array does, so values that differ only beyond single precision count as equal
    // for "r4".
    if (element == "r4") return static_cast<float>(value);
    return value;
}

// The registry's text fill in the transcription's words.
std::string transcribed_text_fill(std::string fill) {
    // A fill of blanks, or an empty one, finds no other character and is called "blank".
    if (fill.find_first_not_of(' ') == std::string::npos) return "blank";
    const std::size_t hashes = fill.find('#');
    // Everything from the first # to the end becomes N, with the length unchanged: "Item_##" would
    // turn into "Item_NN".
    if (hashes != std::string::npos) fill.replace(hashes, fill.size() - hashes, fill.size() - hashes, 'N');
    return fill;
}

// Compares names in both directions; details of each row are left to
// MatchesTheTranscriptionRowByRow.
TEST(ModuleRegistry, HoldsExactlyTheTranscribedArrays) {
    std::set<std::string> transcribed;
    for (const transcribed_array& array : transcribed_arrays()) transcribed.insert(array.name);
    std::set<std::string> generated;
    for (const module_array_row& row : module_array_registry()) {
        // The name is inserted before the rate-data module is skipped, so its arrays are still
        // checked for duplicates and can still satisfy the search for missing names below.
        EXPECT_TRUE(generated.insert(row.name).second) << "declared twice: " << row.name;
        // Of the rate-data module only the arrays that views reach are
        // transcribed; its other arrays belong to the atomic-data input.
        if (std::string_view(row.module) == "module_atdata") continue;
        EXPECT_TRUE(transcribed.contains(row.name)) << "not in the transcription: " << row.name;
    }
    for (const std::string& name : transcribed)
        EXPECT_TRUE(generated.contains(name)) << "missing from the module tables: " << name;
}

TEST(ModuleRegistry, MatchesTheTranscriptionRowByRow) {
    for (const transcribed_array& expected : transcribed_arrays()) {
        SCOPED_TRACE(expected.name);
        const module_array_row* row = find_module_array(expected.name);
        if (row == nullptr) continue;  // reported by HoldsExactlyTheTranscribedArrays
        EXPECT_EQ(row->module, expected.module);
        EXPECT_EQ(row->element, expected.element);
        EXPECT_EQ(without_blanks(without_parentheses(row->extents)), without_blanks(expected.extents));
        // The rank is taken from the number of commas, so "a,b" gives 2. This requires that no
        // single extent contains a comma of its own.
        const int commas = static_cast<int>(std::count(expected.extents.begin(), expected.extents.end(), ','));
        EXPECT_EQ(row->rank, commas + 1);
        // The transcription writes "-" for an absent entry, whereas the registry has "none" for
        // the routine and an empty text for the owner.
        EXPECT_EQ(row->routine, expected.routine == "-" ? "none" : expected.routine);
        EXPECT_EQ(row->owner, expected.owner == "-" ? "" : expected.owner);
        if (expected.element[0] == 'c') {
            EXPECT_EQ(row->text_length, std::atoi(expected.element.c_str() + 1));
            EXPECT_EQ(transcribed_text_fill(row->fill_text), expected.fill);
        } else {
            const double fill = expected.fill == "false" ? 0.0
                             : expected.fill == "true" ? 1.0
                                                       : std::strtod(expected.fill.c_str(), nullptr);
            // Both sides go through the same rounding, so it does not matter whether the registry
            // holds the decimal value or the one already rounded to single precision.
            EXPECT_EQ(stored_fill(expected.element, row->fill_number), stored_fill(expected.element, fill));
        }
    }
}

// Views are looked up by name, and there is no second loop for missing ones: if every row is found
// and the sizes agree, a transcribed view can be absent only if another is registered twice.
TEST(ModuleRegistry, HoldsExactlyTheTranscribedViews) {
    std::map<std::string, transcribed_view> transcribed;
    for (const transcribed_view& view : transcribed_views()) transcribed.emplace(view.view, view);
    EXPECT_EQ(module_view_registry().size(), transcribed.size());
    for (const module_view_row& row : module_view_registry()) {
        SCOPED_TRACE(row.view);
        const auto found = transcribed.find(row.view);
        // Must be fatal, because the iterator is dereferenced in the next statement.
        ASSERT_NE(found, transcribed.end()) << "not in the transcription";
        const transcribed_view& expected = found->second;
        // The count-view flag is tested first, so a count view is named as such whatever its
        // stage.
        const std::string kind = row.is_count_view ? "count_view"
                                 : row.stage == view_stage::collapse ? "collapse_view"
                                                                     : "view";
        EXPECT_EQ(kind, expected.kind);
        EXPECT_EQ(row.module, expected.module);
        EXPECT_EQ(row.population_target, expected.population_target);
        EXPECT_EQ(row.spectral_target, expected.spectral_target);
        const std::string condition = row.condition;
        // The registry writes an unconditional view as "true" and the transcription as "-"; any
        // other condition is compared as text, without evaluating it.
        EXPECT_EQ(condition == "true" ? "-" : without_blanks(condition), without_blanks(expected.condition));
        // The stage decides which routine switches the view. Stages other than atomic and atrans,
        // collapse among them, are transcribed as "-".
        const std::string switched_by = row.stage == view_stage::atomic ? "set_active_model_module_atomic"
                                        : row.stage == view_stage::atrans ? "set_active_model_module_atrans"
                                                                          : "-";
        EXPECT_EQ(switched_by, expected.switched_by);
    }
}

}  // namespace
}  // namespace module_test
