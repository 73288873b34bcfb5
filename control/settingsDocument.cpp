// The settings document: loads "presets.xml" with TinyXML through ofxXmlSettings, keeps a file
// that does not parse aside as "presets.xml.bad", saves through the atomic write of
// ofxXmlSettings, and gives the tabs one way to enter, replace and leave their sections.
#include "settingsDocument.h"

#include "Global.h"
#include "ofxXmlSettings.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace settingsDocument {

const char* const fileName = "presets.xml";
const char* const badFileName = "presets.xml.bad";

namespace {
// Copies the unreadable file beside itself under the ".bad" name: first to a temporary name,
// then renamed, so a half-written copy never takes the name.
void keepAside(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path tmp = to;
    tmp += ".tmp-" + std::to_string(getpid());
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        std::cout << "error with data folder / presets.xml : could not keep " << from.string() << " as "
                  << to.string() << std::endl;
        return;
    }
    std::cout << "presets.xml does not parse, kept as " << to.string() << std::endl;
}
} // namespace

bool load(ofxXmlSettings& doc, const std::string& basePath) {
    fs::path path = basePath + fileName;
    if (doc.loadFile(path.string())) return true;
    std::error_code ec;
    // Only a file that is there but did not give a document is worth keeping.
    if (fs::is_regular_file(path, ec)) keepAside(path, basePath + badFileName);
    return false;
}

bool load(Global& gl) {
    return load(gl.presetsXml, gl.basePath);
}

bool save(ofxXmlSettings& doc, const std::string& basePath) {
    leaveSection(doc);
    std::string path = basePath + fileName;
    if (doc.saveFile(path)) return true;
    std::cout << "error with data folder / presets.xml : not saved to " << path << std::endl;
    return false;
}

bool save(Global& gl) {
    return save(gl.presetsXml, gl.basePath);
}

bool enterSection(ofxXmlSettings& doc, const std::string& name, const std::string& missingMessage) {
    leaveSection(doc);
    if (doc.pushTag(name, 0)) return true;
    std::cout << missingMessage << std::endl;
    return false;
}

void replaceSection(ofxXmlSettings& doc, const std::string& name) {
    leaveSection(doc);
    while (doc.tagExists(name, 0))
        doc.removeTag(name, 0);
    int index = doc.addTag(name);
    doc.pushTag(name, index);
}

void leaveSection(ofxXmlSettings& doc) {
    while (doc.getPushLevel() > 0)
        doc.popTag();
}

int boundedSize(int value, int fallback, int largest) {
    if (value < 1) return fallback;
    if (largest >= 1 && value > largest) return largest;
    return value;
}

} // namespace settingsDocument
