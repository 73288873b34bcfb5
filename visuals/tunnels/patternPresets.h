// The twelve pattern square presets: eight PAT members and four PATT members, each a class of its
// own on the pattern engine with its own mode table, grid layout and tile recipes.
#pragma once

#include "patternEngine.h"

class nuvPAT01 final : public patternSquare {
public:
    nuvPAT01();
};
class nuvPAT02 final : public patternSquare {
public:
    nuvPAT02();
};
class nuvPAT03 final : public patternSquare {
public:
    nuvPAT03();
};
class nuvPAT04 final : public patternSquare {
public:
    nuvPAT04();
};
class nuvPAT05 final : public patternSquare {
public:
    nuvPAT05();
};
class nuvPAT06 final : public patternSquare {
public:
    nuvPAT06();
};
class nuvPAT07 final : public patternSquare {
public:
    nuvPAT07();
};
class nuvPAT08 final : public patternSquare {
public:
    nuvPAT08();
};

class nuvPATT01 final : public patternSquare {
public:
    nuvPATT01();
};
class nuvPATT02 final : public patternSquare {
public:
    nuvPATT02();
};
class nuvPATT03 final : public patternSquare {
public:
    nuvPATT03();
};
class nuvPATT04 final : public patternSquare {
public:
    nuvPATT04();
};
