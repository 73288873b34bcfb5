// The settings document "presets.xml" inside the application bundle: its safe load and save, and
// the section helpers every tab's reader and writer goes through.
#pragma once

#include <string>

class Global;
class ofxXmlSettings;

namespace settingsDocument {

// The document's file name inside the bundle folder, and the name a file that does not parse is
// kept under.
extern const char* const fileName;
extern const char* const badFileName;

// Loads basePath + "presets.xml" into doc. A missing file leaves the document empty. A file that
// does not parse prints the parser's error, leaves the document empty and is copied aside as
// "presets.xml.bad", so the next save cannot lose it. Returns whether the file was loaded.
bool load(ofxXmlSettings& doc, const std::string& basePath);
bool load(Global& gl);

// Writes doc to basePath + "presets.xml" through a temporary file renamed into place; a failure
// prints a line and leaves the old file as it was. Returns whether the file was written.
bool save(ofxXmlSettings& doc, const std::string& basePath);
bool save(Global& gl);

// Readers: enters the first top-level element of that name, from the top level. When there is
// none, prints missingMessage and a line end and returns false (nothing is entered).
bool enterSection(ofxXmlSettings& doc, const std::string& name, const std::string& missingMessage);
// Writers: removes every top-level element of that name, appends a new empty one at the end of
// the top level and enters it.
void replaceSection(ofxXmlSettings& doc, const std::string& name);
// Both: back to the document's top level.
void leaveSection(ofxXmlSettings& doc);

// A size read from the document: below 1 gives fallback, above largest (the largest output side)
// gives largest.
int boundedSize(int value, int fallback, int largest);

} // namespace settingsDocument
