// Logging: ofLog(level) << ... and the ofLogNotice/Warning/Error(module) forms print one line when
// the statement ends. A sink can be installed to capture lines (tests do).
#pragma once

#include "ofConstants.h"

#include <functional>
#include <sstream>
#include <string>

using ofLogSink = std::function<void(ofLogLevel level, const std::string& module, const std::string& message)>;

// Sets a process-wide threshold that is read when an ofLog object is destroyed, not when it is
// created.
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();
// Replaces the console output; pass nullptr to restore it.
void ofSetLogSink(ofLogSink sink);
std::string ofGetLogLevelName(ofLogLevel level);

// Collects one line in stream_. The destructor does the level check and the output, so values are
// formatted even when the line is then dropped.
class ofLog {
public:
    ofLog() : ofLog(OF_LOG_NOTICE) {}
    explicit ofLog(ofLogLevel level) : level_(level) {}
    ofLog(ofLogLevel level, const std::string& message) : level_(level) { stream_ << message; }
    // A copy would print the same line a second time from its own destructor.
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    virtual ~ofLog();

    // Returns the base type, which is enough for chaining because the classes made by the macro
    // add only constructors.
    template <class T> ofLog& operator<<(const T& value) {
        stream_ << value;
        return *this;
    }
    // std::endl and its like are function templates, so T cannot be deduced from them; this
    // overload fixes the type.
    ofLog& operator<<(std::ostream& (*manip)(std::ostream&)) {
        stream_ << manip;
        return *this;
    }

protected:
    ofLog(ofLogLevel level, const std::string& module, const std::string& message) : level_(level), module_(module) {
        stream_ << message;
    }
    ofLogLevel level_;
    // When empty, the console line has no module part.
    std::string module_;
    std::ostringstream stream_;
};

// Each generated class fixes the level and leaves the printing to the inherited destructor.
#define OF_DECLARE_LOG_CLASS(NAME, LEVEL)                                                          \
    class NAME : public ofLog {                                                                    \
    public:                                                                                        \
        explicit NAME(const std::string& module = "") : ofLog(LEVEL, module, "") {}                \
        NAME(const std::string& module, const std::string& message) : ofLog(LEVEL, module, message) {} \
    };

OF_DECLARE_LOG_CLASS(ofLogVerbose, OF_LOG_VERBOSE)
OF_DECLARE_LOG_CLASS(ofLogNotice, OF_LOG_NOTICE)
OF_DECLARE_LOG_CLASS(ofLogWarning, OF_LOG_WARNING)
OF_DECLARE_LOG_CLASS(ofLogError, OF_LOG_ERROR)
OF_DECLARE_LOG_CLASS(ofLogFatalError, OF_LOG_FATAL_ERROR)
#undef OF_DECLARE_LOG_CLASS
