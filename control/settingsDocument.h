// The settings document "presets.xml" inside the application bundle: its safe load and save, and
// the section helpers every tab's reader and writer goes through.
#pragma once

#include <string>

class Global;
class ofxXmlSettings;
struct settingsFileState;

namespace settingsDocument {

// The document's file name inside the bundle folder, and the name a file that does not parse is
// kept under.
extern const char* const fileName;
extern const char* const badFileName;

// The longest text a value may have: far above any name the program writes (a device or port name,
// a file name, a learned key); a longer one is dropped at load with a line.
constexpr size_t maxTextLength = 1024;

// Loads basePath + "presets.xml" into doc. A missing file leaves the document empty, with a line
// that this is a first start and whether a save can write it (its folder, folderRefusal). A name that is not
// a regular file of at most ofxXmlSettings::maxFileBytes (a FIFO, a device, a folder, a larger file) is never
// opened: the document stays empty and saves leave the file alone for the rest of the run. A file that is
// there but gives no document (it does not parse, nests too deep or cannot be read) leaves the
// document empty and is copied aside as "presets.xml.bad", so the next save cannot lose it; when
// even the copy fails, saves leave the file alone too. Texts longer than maxTextLength are dropped
// from the document (their values read as missing). Each case prints one line, and notice() gives
// it for the window. What the load came to goes to state (the notice, and whether saves must leave
// the file). Returns whether the file was loaded.
bool load(ofxXmlSettings& doc, settingsFileState& state, const std::string& basePath);
bool load(Global& gl);

// Writes doc to basePath + "presets.xml" through a temporary file renamed into place; through a
// symbolic link, to the file the link names, the link kept. It refuses, with a line naming the
// file and why, when the load left the file alone (see load), when it is a link whose target
// folder is missing, when it may not be written (writeRefusal) or its folder may not
// (folderRefusal); a failed write prints a line with its cause (writeFailure); in every such case
// the old file stays as it was, and the line says so only when there is one ("nothing written"
// otherwise). A save that writes the file takes back what was said about saving. Before it writes, what a
// copy aside killed midway left ("presets.xml.bad.tmp-PID", its process gone) is removed. Returns whether the
// file was written.
// state is the one its load filled; a refusal or failure sets its notice.
bool save(ofxXmlSettings& doc, settingsFileState& state, const std::string& basePath);
bool save(Global& gl);

// Why an existing file is not to be written, or "" when it may be: its mode lacks the owner's write
// bit ("it is read-only (mode r--r--r--)"), or this process may not write it ("it belongs to root
// (uid 0) with mode rw-r--r--, which user nobody (uid 65534) may not write", a read-only file system).
// A settings file the user made read-only is left by every save. The bit is looked at too because
// the superuser may write any file: a file its owner made read-only stays so for every user. brief,
// when given, gets a shorter form for the window where the reason is long ("it belongs to root,
// which user nobody may not write"), and stays empty otherwise.
std::string writeRefusal(const std::string& path, std::string* brief = nullptr);
// Whether writeRefusal gives a reason.
bool isReadOnly(const std::string& path);
// Why a save may not write into folder, where its temporary file is made and renamed, or "" when it
// may: "its folder /x/NUVIX.app belongs to root (uid 0) with mode rwxr-xr-x, which user nobody
// (uid 65534) may not write", "... is read-only (mode r-xr-xr-x)" for the user's own folder, "... is
// on a read-only file system". brief as for writeRefusal ("its folder /x/NUVIX.app belongs to root,
// which user nobody may not write").
std::string folderRefusal(const std::string& folder, std::string* brief = nullptr);
// Why a save into folder failed with the error number: the disk full, a quota or the file-size
// limit (ofWriteErrorCause), the folder's refusal when it changed meanwhile, else the system's words.
std::string writeFailure(int error, const std::string& folder);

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

// Whether text is a whole decimal integer in int's range (blanks around it allowed): "800" and
// "-12" are, "800px", "1e308", "0x10" and "99999999999" are not.
bool wholeNumber(const std::string& text, int& value);
// A number of the document at the tag path below the cursor: a missing or empty text gives
// fallback; a text that is not a whole number gives fallback too, with a line naming the value
// (for the first ten such values since state's load, then one line that more were refused).
int integer(const ofxXmlSettings& doc, settingsFileState& state, const std::string& tag, int fallback,
            int which = 0);

} // namespace settingsDocument
