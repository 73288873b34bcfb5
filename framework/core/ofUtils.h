// Time, string conversion and data-path helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// ---- time: real by default; tests install their own clock ----
float ofGetElapsedTimef();
uint64_t ofGetElapsedTimeMillis();
uint64_t ofGetElapsedTimeMicros();
void ofResetElapsedTimeCounter();
// Replaces the clock with one that returns seconds (ofGetElapsedTime* then report it as is).
void ofSetTimeSource(std::function<double()> seconds);
void ofResetTimeSource();
uint64_t ofGetSystemTime();
std::string ofGetTimestampString();
void ofSleepMillis(int millis);

// ---- strings ----
template <class T> std::string ofToString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
template <class T> std::string ofToString(const T& value, int precision) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(precision);
    out << value;
    return out.str();
}
template <class T> std::string ofToString(const T& value, int width, char fill) {
    std::ostringstream out;
    out.width(width);
    out.fill(fill);
    out << value;
    return out.str();
}
int ofToInt(const std::string& s);
float ofToFloat(const std::string& s);
double ofToDouble(const std::string& s);
bool ofToBool(const std::string& s);
int ofHexToInt(const std::string& s);
std::string ofToHex(int value);
std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter, bool ignoreEmpty = false,
                                       bool trim = false);
std::string ofJoinString(const std::vector<std::string>& parts, const std::string& delimiter);
std::string ofTrim(const std::string& s);
std::string ofToLower(const std::string& s);
std::string ofToUpper(const std::string& s);
bool ofIsStringInString(const std::string& haystack, const std::string& needle);
void ofStringReplace(std::string& input, const std::string& searchStr, const std::string& replaceStr);
// Text from outside (a file name, a network address, a settings value, a device name) as it may go
// into a printed line: control characters and DEL become \xNN and a backslash \\, so the text
// can neither break nor forge a line, nor send escape sequences to the terminal.
std::string ofPrintable(const std::string& s);

// ---- paths ----
// The application folder: the bundle folder (".../NAME.app/") when the executable sits in
// NAME.app/Contents/MacOS, else the executable's folder; always ends with '/'.
std::string ofGetAppFolder();
void ofSetAppFolder(const std::string& folder);
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();
// Absolute paths are returned unchanged; relative ones resolve against the application folder
// followed by the data path root (never the working directory); a relative path that already
// starts with the root is not prefixed twice.
std::string ofToDataPath(const std::string& path, bool absolute = false);
