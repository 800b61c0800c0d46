/*
 * Reads a whole fixture file into a map from key to numbers when constructed, then hands out
 * copies of a key's numbers as doubles or integers. A missing file or key fails the running test
 * without stopping it, and the caller gets empty data.
 */
#pragma once

// The hand-written region fixtures of tests/data/contour: each line is a key
// followed by numbers; '#' starts a comment line.

#include "plot/double_array.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace didevod::test {

class ContourFixture {
public:
    explicit ContourFixture(const std::string& name)
    {
        std::ifstream in(std::string(DIDEVOD_TEST_DATA_DIR) + "/contour/" + name);
        EXPECT_TRUE(in.good()) << "missing fixture " << name;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            // A key that occurs on several lines collects the numbers of all of them, in file
            // order.
            std::vector<double>& values = values_[key];
            // Reading stops at the first field that is not a number; the rest of the line is
            // ignored.
            for (double value = 0.0; fields >> value;) {
                values.push_back(value);
            }
        }
    }

    DoubleArray Doubles(const std::string& key) const { return DoubleArray(Find(key)); }
    std::vector<int> Ints(const std::string& key) const
    {
        const std::vector<double>& values = Find(key);
        // The conversion drops any fraction, so 2.7 becomes 2.
        return std::vector<int>(values.begin(), values.end());
    }

private:
    const std::vector<double>& Find(const std::string& key) const
    {
        const auto found = values_.find(key);
        EXPECT_NE(found, values_.end()) << "no line " << key;
        // Static, so that the returned reference stays valid after the call.
        static const std::vector<double> none;
        return found == values_.end() ? none : found->second;
    }

    std::map<std::string, std::vector<double>> values_;
};

}  // namespace didevod::test
