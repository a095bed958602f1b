#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vov::test {

// A row of a test table. Its name titles the test and stands for the row in test
// listings, which would otherwise show its bytes.
struct NamedCase {
    const char* Name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row)
{
    return out << row.Name;
}

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& row) const
    {
        return row.param.Name;
    }
};

}  // namespace vov::test
