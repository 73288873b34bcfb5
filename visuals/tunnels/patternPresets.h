// The twelve pattern square presets: eight PAT members and four PATT members, each a class of its
// own on the pattern engine with its own mode table, grid layout and tile recipes.
#pragma once

#include "patternEngine.h"

class nuvPAT01 : public patternSquare {
public:
    nuvPAT01();
};
class nuvPAT02 : public patternSquare {
public:
    nuvPAT02();
};
class nuvPAT03 : public patternSquare {
public:
    nuvPAT03();
};
class nuvPAT04 : public patternSquare {
public:
    nuvPAT04();
};
class nuvPAT05 : public patternSquare {
public:
    nuvPAT05();
};
class nuvPAT06 : public patternSquare {
public:
    nuvPAT06();
};
class nuvPAT07 : public patternSquare {
public:
    nuvPAT07();
};
class nuvPAT08 : public patternSquare {
public:
    nuvPAT08();
};

class nuvPATT01 : public patternSquare {
public:
    nuvPATT01();
};
class nuvPATT02 : public patternSquare {
public:
    nuvPATT02();
};
class nuvPATT03 : public patternSquare {
public:
    nuvPATT03();
};
class nuvPATT04 : public patternSquare {
public:
    nuvPATT04();
};
