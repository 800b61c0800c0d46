#pragma once

// Header lines of an image file in the run's own column layout, for tests
// that write or rewrite image files: the viewer reads these lines by their
// fixed fields, so they are written exactly as the run writes them.

#include <cstdio>
#include <string>

namespace didevod::test {

// "('#',T34,'D[x] (cm) =',1PE11.3,T60,'D[y] (cm) =',1PE11.3)" for `letter`
// D or L; the axes r and t on a disk.
inline std::string GridSizeLine(char letter, bool disk, double first, double second)
{
    char text[120];
    std::snprintf(text, sizeof text, "#%32s%c[%c] (cm) =%11.3E    %c[%c] (cm) =%11.3E\n", "", letter, disk ? 'r' : 'x',
                  first, letter, disk ? 't' : 'y', second);
    return text;
}

// "('#  Image Plane Grid Parameters:',T34,'N[x] =',I8,T60,'N[y] =',I8)".
inline std::string GridCountLine(bool disk, int count1, int count2)
{
    char text[120];
    std::snprintf(text, sizeof text, "#  Image Plane Grid Parameters:  N[%c] =%8d            N[%c] =%8d\n",
                  disk ? 'r' : 'x', count1, disk ? 't' : 'y', count2);
    return text;
}

// The grid's three lines and the "#" after them.
inline std::string GridLines(bool disk, int count1, int count2, double spacing1, double spacing2, double length1,
                             double length2)
{
    return GridCountLine(disk, count1, count2) + GridSizeLine('D', disk, spacing1, spacing2) +
        GridSizeLine('L', disk, length1, length2) + "#\n";
}

// A count line, "(A,I3)" after a label padded to 40 columns:
// "#    Number of plot photon energies:      2".
inline std::string HeaderCountLine(const std::string& label, int count)
{
    char text[120];
    std::snprintf(text, sizeof text, "#    %-35s%3d\n", label.c_str(), count);
    return text;
}

}  // namespace didevod::test
