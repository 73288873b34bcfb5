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
// is there but gives no document (it does not parse, nests too deep or cannot be read) leaves the
// document empty and is copied aside as "presets.xml.bad", so the next save cannot lose it; when
// even the copy fails, saves leave the file alone for the rest of the run. Either way one line
// says so, and notice() gives it for the window. Returns whether the file was loaded.
bool load(ofxXmlSettings& doc, const std::string& basePath);
bool load(Global& gl);

// Writes doc to basePath + "presets.xml" through a temporary file renamed into place. It refuses,
// with a line naming the file, when the file could be neither read nor kept aside at load, or
// is read-only (ofxXmlSettings::isReadOnly); a failure prints a line; in every such case the old
// file stays as it was. Returns whether the file was written.
bool save(ofxXmlSettings& doc, const std::string& basePath);
bool save(Global& gl);

// One line for the control window about the last load or refused save of that bundle's
// settings file, e.g. "presets.xml did not parse: defaults loaded, the old file kept as
// presets.xml.bad"; empty when there is nothing to tell.
const std::string& notice(const std::string& basePath);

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
