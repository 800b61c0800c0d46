#pragma once
// Removal of brace groups from a configuration text: "1s2 2s1{x} 2p1"
// becomes "1s2 2s1 2p1". Every "{...}" group (nested ones included) is
// dropped; a "}" without its "{" is kept as text. A "{" that is never
// closed raises engine error 1 "Unable to parse configuration string: "
// followed by the source field; dst then holds what was kept before it.
//
// src has srclen characters of which the first n are walked; dst receives
// dstlen characters, blank-padded (what does not fit is dropped).

void parse_config_string(const int& srclen, const int& dstlen, const int& n, const char* src,
                         char* dst);
