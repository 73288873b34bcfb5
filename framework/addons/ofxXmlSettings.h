// An XML settings document over TinyXML: values addressed by tag paths ("A:B") with indices,
// a push/pop cursor, and atomic saving. The document may hold several top-level elements.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ofxXmlSettings {
public:
    ofxXmlSettings();
    explicit ofxXmlSettings(const std::string& xmlFile);
    // Copies take the document and start at its top level.
    ofxXmlSettings(const ofxXmlSettings& other);
    ofxXmlSettings& operator=(const ofxXmlSettings& other);

    void setVerbose(bool verbose) { bVerbose = verbose; }

    // Loads a file (path through ofToDataPath). A missing file, one that is not a regular file of
    // at most maxFileBytes (looked at before it is opened: a FIFO never blocks the load), or one
    // that does not parse, prints a line and leaves an empty document; returns whether the file
    // was loaded.
    bool loadFile(const std::string& xmlFile);
    // Writes to a temporary file (name + ".tmp-PID-XXXXXX") in the same folder and renames it into
    // place, with the mode of the file it replaces and, where this process may give them, its owner
    // and group; through a symbolic link, beside the file the link names and over it, the link left
    // in place. Temporaries of that name whose process is gone are removed first, and those of the
    // earlier form without a process id (name + ".tmp-XXXXXX") once older than
    // kOldTemporarySeconds. A link whose target folder is missing is refused with a line.
    bool saveFile(const std::string& xmlFile);
    // Saves to the file last loaded or saved.
    bool saveFile();
    // The error number of the last save's failure (ENOSPC on a full disk), 0 after a save that
    // wrote its file or that was refused before it tried (no file name, a link into nowhere).
    int getSaveError() const { return saveError; }
    // Whether saveFile logs its failures (it does by default); a caller that says a failure itself,
    // from getSaveError, turns that off so the user reads one line, the caller's.
    void setSaveFailuresLogged(bool logged) { saveFailuresLogged = logged; }
    // Parses a document from text with the same rules as loadFile.
    bool loadFromBuffer(const std::string& buffer);
    void copyXmlToString(std::string& str) const;

    // The deepest element nesting a text may have. TinyXML's parser recurses once per level, and
    // no settings file comes near this; a deeper text is refused before TinyXML sees it.
    static constexpr int maxNesting = 256;
    // The largest file loadFile reads: far above any settings file (the program's own stay near
    // 20 kB), far below what a device's endless stream would fill memory with.
    static constexpr uint64_t maxFileBytes = uint64_t(16) << 20;
    // The age past which a temporary of the form without a process id is taken as left over: no
    // save of a settings file comes near an hour.
    static constexpr int64_t kOldTemporarySeconds = 3600;
    // The deepest element nesting TinyXML would reach parsing text (NUL-terminated), counted
    // without recursion; once past limit the count stops there. deepAt, when given, receives the
    // start of the deepest start tag.
    static int nestingDepth(const char* text, int limit, const char** deepAt = nullptr);

    // Empties the document and returns to its top level.
    void clear();

    int getValue(const std::string& tag, int defaultValue, int which = 0) const;
    double getValue(const std::string& tag, double defaultValue, int which = 0) const;
    std::string getValue(const std::string& tag, const std::string& defaultValue, int which = 0) const;
    std::string getValue(const std::string& tag, const char* defaultValue, int which = 0) const {
        return getValue(tag, std::string(defaultValue), which);
    }

    // Sets the text of the element at the path, creating the missing elements; returns which.
    int setValue(const std::string& tag, int value, int which = 0);
    int setValue(const std::string& tag, double value, int which = 0);
    int setValue(const std::string& tag, const std::string& value, int which = 0);
    int setValue(const std::string& tag, const char* value, int which = 0) {
        return setValue(tag, std::string(value), which);
    }

    // Appends a new element with the value at the path; returns its index among its namesakes.
    int addValue(const std::string& tag, int value);
    int addValue(const std::string& tag, double value);
    int addValue(const std::string& tag, const std::string& value);
    int addValue(const std::string& tag, const char* value) { return addValue(tag, std::string(value)); }
    // Appends a new empty element at the path; returns its index among its namesakes.
    int addTag(const std::string& tag);

    void removeTag(const std::string& tag, int which = 0);
    void clearTagContents(const std::string& tag, int which = 0);
    bool tagExists(const std::string& tag, int which = 0) const;
    // Number of elements named by the path's last name inside the element its other names lead to.
    int getNumTags(const std::string& tag) const;

    // Enters the element at the path (one level); false when it does not exist.
    bool pushTag(const std::string& tag, int which = 0);
    // Enters each element of that name below the cursor in turn, in document order, calls visit
    // with its index among its namesakes, and leaves it again: one walk along the siblings, where
    // a lookup by index walks from the first one every time. visit must leave the cursor where it
    // found it and remove nothing.
    void forEachTag(const std::string& name, const std::function<void(int)>& visit);
    // The names of the entered elements, outermost first, joined with ':' ("PRESETS:PS").
    std::string getPushedPath() const;
    // Steps taken from one element to the next by the lookups and walks of every document, for
    // telling a walk that is linear in the number of elements from one that is not.
    static uint64_t elementSteps();
    // Leaves the innermost entered element; returns the new level.
    int popTag();
    int getPushLevel() const { return static_cast<int>(stack.size()); }

    TiXmlDocument doc;
    bool bDocLoaded = false;

private:
    TiXmlNode* current() const;
    // The element at a path below the cursor, or null.
    TiXmlElement* find(const std::string& tag, int which) const;
    // The element at a path, creating missing ones (the first name up to index which).
    TiXmlElement* findOrCreate(const std::string& tag, int which);
    // Appends a new element for the last name of the path, creating its parents as needed.
    TiXmlElement* appendAt(const std::string& tag, int& indexOut);
    static void setText(TiXmlElement* element, const std::string& text);
    static const char* textOf(const TiXmlElement* element);
    bool parseText(const std::string& text, const std::string& origin);
    void logSaveFailure(const std::string& line) const;

    std::vector<TiXmlElement*> stack;
    std::string fileName;
    bool bVerbose = false;
    int saveError = 0;
    bool saveFailuresLogged = true;
};
