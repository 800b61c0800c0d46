#pragma once

// The container's consistency checks: a failed check prints Qt's assertion
// warning "ASSERT: \"<condition>\" in <source> (<line>)" and execution goes on.

inline constexpr const char* clientSource = "src/win32/vuv_qaxbase";

void checkCondition(bool holds, const char* condition, const char* source, int line);
