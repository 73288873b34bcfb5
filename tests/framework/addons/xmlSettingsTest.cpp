// ofxXmlSettings: tag paths and defaults, a document of several top-level sections, the printed
// layout that settings files keep, refusal of broken and too deeply nested files, atomic saving
// and refusal to replace a read-only file.
#include "ofxXmlSettings.h"

#include "LogCapture.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// NUVIX_TEST_DATA must be a string the build defines; wrapping it in std::string makes the two
// additions join text.
std::string dataFile(const std::string& name) {
    return std::string(NUVIX_TEST_DATA) + "/addons/" + name;
}

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, which then shows up as a mismatch in the caller's check.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns a fresh directory for one test and deletes it with all its contents when the test's scope
// ends, also when an ASSERT leaves the test early.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "nuvix-xml-XXXXXX").string();
        // mkdtemp overwrites the six X characters in its argument with the name it chose, so it
        // needs a writable buffer ending in a NUL, not the string's constant text.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path = mkdtemp(buf.data());
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};
} // namespace

TEST(XmlSettings, ReadsValuesThroughPathsIndicesAndDefaults) {
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile(dataFile("settings.xml")));

    // Until the matching popTag, paths are looked up inside this OPTIONS element instead of at the
    // top level.
    ASSERT_TRUE(xml.pushTag("OPTIONS"));
    // The type of the default picks the overload: a string default returns the text, an int or a
    // double default converts it. WIDTH is read both ways below.
    EXPECT_EQ(xml.getValue("MIDIPORT", std::string("")), "Midi Through:Midi Through Port-0");
    EXPECT_EQ(xml.getValue("WIDTH", 0), 1280);
    EXPECT_EQ(xml.getValue("HEIGHT", 0), 12) << "numbers are read from the start of the text";
    EXPECT_EQ(xml.getValue("X", 5), 0)
        << "text that does not start with a number reads as 0, not the default";
    EXPECT_EQ(xml.getValue("Y", 5), 5) << "a missing element reads as the default";
    EXPECT_EQ(xml.getValue("DISPLAY", std::string("none")), "none")
        << "an element without text reads as the default";
    // The same textless element as above, read as a number: it gives the default 9, unlike X,
    // whose text gives 0.
    EXPECT_EQ(xml.getValue("DISPLAY", 9), 9);
    EXPECT_DOUBLE_EQ(xml.getValue("WIDTH", 0.0), 1280.0);
    EXPECT_EQ(xml.getValue("OSCREMOTE", ""), "169.254.000.001");
    // One push is outstanding, so the pop must give level 0. Each block of this test pops what it
    // pushed, or the next section would be looked up inside this one.
    EXPECT_EQ(xml.popTag(), 0);

    ASSERT_TRUE(xml.pushTag("COLORS"));
    EXPECT_EQ(xml.getNumTags("BANK"), 3);
    EXPECT_EQ(xml.getNumTags("BANK:COLOR1"), 1) << "counts inside the first BANK";
    // The index selects among the elements of the path's first tag, not its last: "BANK:COLOR1"
    // with index 1 is COLOR1 of the second BANK, 65280. There are three BANKs, so index 3 is past
    // the end and reads as the default, as does -1. As the default is 0 too, an expected 0 does
    // not tell a stored zero from a missing value.
    struct Case {
        const char* path;
        int index;
        int expected;
    } cases[] = {
        {"BANK:COLOR1", 0, 16777215}, {"BANK:COLOR2", 0, 255}, {"BANK:COLOR1", 1, 65280},
        {"BANK:COLOR2", 1, 0},        {"BANK:COLOR1", 2, 0},   {"BANK:COLOR2", 2, 7},
        {"BANK:COLOR1", 3, 0},        {"BANK:COLOR1", -1, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(xml.getValue(c.path, 0, c.index), c.expected) << c.path << " " << c.index;
    xml.popTag();

    ASSERT_TRUE(xml.pushTag("MIDI"));
    EXPECT_EQ(xml.getNumTags("KEY"), 3);
    EXPECT_EQ(xml.getValue("KEY", "", 0), "Keys: 1 Note On 3C");
    // The KEY without a value still holds its place in the numbering: index 1 gives the default
    // and index 2 goes on to the third KEY.
    EXPECT_EQ(xml.getValue("KEY", "", 1), "");
    EXPECT_EQ(xml.getValue("KEY", "", 2), "Keys: 2 Control 7");
    xml.popTag();

    ASSERT_TRUE(xml.pushTag("PRESETS"));
    EXPECT_EQ(xml.getValue("PS:NAME", "name", 1), "a & b") << "entities are decoded";
    EXPECT_EQ(xml.getValue("PS:ACTIVE", 0, 1), 0);
    EXPECT_EQ(xml.getValue("PS:NAME", "name", 2), "name");
    xml.popTag();
    EXPECT_EQ(xml.getPushLevel(), 0);
}

TEST(XmlSettings, PushPopAndTagEditing) {
    ofxXmlSettings xml;
    // A push that finds nothing must leave the level as it was; the caller then owes no popTag.
    EXPECT_FALSE(xml.pushTag("MISSING"));
    EXPECT_EQ(xml.getPushLevel(), 0);

    // addTag returns the new element's index among its siblings of that name, here 0 and then 1,
    // which can be handed straight to pushTag.
    EXPECT_EQ(xml.addTag("PS"), 0);
    EXPECT_EQ(xml.addTag("PS"), 1);
    // Everything up to the popTag goes into the second PS. The first stays empty, which the
    // tagExists checks below rely on.
    ASSERT_TRUE(xml.pushTag("PS", 1));
    EXPECT_EQ(xml.getPushLevel(), 1);
    EXPECT_EQ(xml.addValue("NAME", "second"), 0);
    EXPECT_EQ(xml.setValue("ACTIVE", 1), 0);
    EXPECT_EQ(xml.setValue("ACTIVE", 0), 0) << "setValue replaces, it does not append";
    EXPECT_EQ(xml.getNumTags("ACTIVE"), 1);
    // The default 9 differs from the stored 0, so reading 0 proves that the element itself was
    // found.
    EXPECT_EQ(xml.getValue("ACTIVE", 9), 0);
    xml.popTag();
    // Again the index belongs to PS: the first one has no NAME, the second one does.
    EXPECT_FALSE(xml.tagExists("PS:NAME", 0));
    EXPECT_TRUE(xml.tagExists("PS:NAME", 1));

    // setValue with a path creates the missing elements.
    xml.setValue("OPTIONS:WIDTH", 800);
    EXPECT_EQ(xml.getValue("OPTIONS:WIDTH", 0), 800);
    // No BANK exists yet and index 2 is asked for, so the siblings before it are created as well:
    // three BANKs, numbered 0 to 2, with the value in the last.
    xml.setValue("BANK:COLOR1", 5, 2);
    EXPECT_EQ(xml.getNumTags("BANK"), 3);
    EXPECT_EQ(xml.getValue("BANK:COLOR1", 0, 2), 5);

    // Removing the first PS moves the later ones down by one, so the element that was index 1 is
    // read at index 0 afterwards. Indices kept from before a removal are stale.
    xml.removeTag("PS");
    EXPECT_EQ(xml.getNumTags("PS"), 1);
    EXPECT_EQ(xml.getValue("PS:NAME", "", 0), "second") << "removeTag removes the first of that name";
    xml.clear();
    EXPECT_EQ(xml.getNumTags("PS"), 0);
    EXPECT_EQ(xml.getNumTags("OPTIONS"), 0);
}

// The sections are rewritten the way the settings writer does it and the printed layout checked:
// each element on its own line, four blanks per level, empty values as <X></X>, other top-level
// nodes (declaration, comment) kept in place.
TEST(XmlSettings, SectionsRoundTripWithLayoutKept) {
    TempDir dir;
    fs::path file = dir.path / "presets.xml";
    // The test saves over its input, so it works on a copy and leaves the shared data file alone.
    fs::copy_file(dataFile("settings.xml"), file);

    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile(file.string()));
    // Each section is removed and then added again behind the remaining ones, so after four passes
    // the file holds the sections in the order of this list. The declaration and the comment are
    // not elements of these names and stay in front.
    for (const char* section : {"PRESETS", "COLORS", "MIDI", "OPTIONS"}) {
        xml.removeTag(section);
        xml.addTag(section);
        ASSERT_TRUE(xml.pushTag(section));
        if (std::string(section) == "PRESETS") {
            // The index addTag returned is used for the push, so the values land in the element
            // just made even if the section already had others of that name.
            int ps = xml.addTag("PS");
            xml.pushTag("PS", ps);
            // Holds the characters XML must escape in text. The file check below expects them as
            // entities, and the second load expects the plain characters back.
            xml.addValue("NAME", "a<b>&\"c\"");
            xml.addValue("ACTIVE", 1);
            xml.popTag();
        } else if (std::string(section) == "COLORS") {
            int b = xml.addTag("BANK");
            xml.pushTag("BANK", b);
            xml.addValue("COLOR1", 16777215);
            xml.popTag();
        } else if (std::string(section) == "MIDI") {
            // An empty value still makes an element, so four KEYs are written, not three.
            xml.addValue("KEY", "");
            xml.addValue("KEY", "Keys: 1 Note On 3C");
            // The blank at the end here, and the leading and doubled blanks of the next value,
            // would be lost if white space were trimmed or condensed on saving or loading.
            xml.addValue("KEY", "Keys: 3 ");
            xml.addValue("KEY", " two  blanks");
        } else {
            xml.addValue("MIDIPORT", "No MIDI port");
            xml.addValue("WIDTH", 1024);
        }
        // Back to the top level before the next pass; without this the next removeTag and addTag
        // would work inside the section just written and the sections would nest.
        xml.popTag();
    }
    ASSERT_TRUE(xml.saveFile(file.string()));

    const std::string expected = "<?xml version=\"1.0\" ?>\n"
                                 "<!-- kept across saves -->\n"
                                 "<PRESETS>\n"
                                 "    <PS>\n"
                                 "        <NAME>a&lt;b&gt;&amp;&quot;c&quot;</NAME>\n"
                                 "        <ACTIVE>1</ACTIVE>\n"
                                 "    </PS>\n"
                                 "</PRESETS>\n"
                                 "<COLORS>\n"
                                 "    <BANK>\n"
                                 "        <COLOR1>16777215</COLOR1>\n"
                                 "    </BANK>\n"
                                 "</COLORS>\n"
                                 "<MIDI>\n"
                                 "    <KEY></KEY>\n"
                                 "    <KEY>Keys: 1 Note On 3C</KEY>\n"
                                 "    <KEY>Keys: 3 </KEY>\n"
                                 "    <KEY> two  blanks</KEY>\n"
                                 "</MIDI>\n"
                                 "<OPTIONS>\n"
                                 "    <MIDIPORT>No MIDI port</MIDIPORT>\n"
                                 "    <WIDTH>1024</WIDTH>\n"
                                 "</OPTIONS>\n";
    // Compares the whole file, so one blank or line break more or less fails the test.
    EXPECT_EQ(readAll(file), expected);

    // A second object reads the file back, so the values checked come from the disk and not from
    // the tree still held by the first.
    ofxXmlSettings again;
    ASSERT_TRUE(again.loadFile(file.string()));
    EXPECT_EQ(again.getValue("PRESETS:PS:NAME", ""), "a<b>&\"c\"");
    EXPECT_EQ(again.getValue("COLORS:BANK:COLOR1", 0), 16777215);
    ASSERT_TRUE(again.pushTag("MIDI"));
    EXPECT_EQ(again.getNumTags("KEY"), 4);
    // The empty KEY is counted above but reads as the default "x", so a reader cannot tell it from
    // a missing one by value alone.
    EXPECT_EQ(again.getValue("KEY", "x", 0), "x");
    EXPECT_EQ(again.getValue("KEY", "x", 1), "Keys: 1 Note On 3C");
    EXPECT_EQ(again.getValue("KEY", "x", 2), "Keys: 3 ") << "a learned key's final blank survives";
    EXPECT_EQ(again.getValue("KEY", "x", 3), " two  blanks");
    again.popTag();
    EXPECT_EQ(again.getValue("OPTIONS:WIDTH", 0), 1024);
}

// Each broken file leaves an empty document (even over one loaded before) and a message naming it.
TEST(XmlSettings, BrokenFilesGiveAnEmptyDocumentAndAMessage) {
    const char* files[] = {"truncated.xml", "nul.xml", "empty.xml", "does-not-exist.xml"};
    for (const char* name : files) {
        ofxXmlSettings xml;
        // The good document is loaded first so that the zero count after the failed load means
        // something: its one OPTIONS element must have been dropped.
        ASSERT_TRUE(xml.loadFile(dataFile("settings.xml")));
        ASSERT_EQ(xml.getNumTags("OPTIONS"), 1);
        // Set up between the good load and the broken one, so the message found below belongs to
        // the broken one.
        LogCapture log;
        EXPECT_FALSE(xml.loadFile(dataFile(name))) << name;
        EXPECT_EQ(xml.getNumTags("OPTIONS"), 0) << name << ": half-parsed nodes must be dropped";
        EXPECT_EQ(xml.getValue("OPTIONS:WIDTH", -1), -1) << name;
        std::string text;
        xml.copyXmlToString(text);
        EXPECT_EQ(text, "") << name;
        EXPECT_TRUE(log.contains(name)) << name << ": the message names the file";
        // A fresh section can be written into the emptied document.
        xml.setValue("OPTIONS:WIDTH", 1);
        EXPECT_EQ(xml.getValue("OPTIONS:WIDTH", 0), 1) << name;
    }
}

TEST(XmlSettings, ParserMessageIsPrinted) {
    LogCapture log;
    ofxXmlSettings xml;
    // A is never closed, so the text ends inside an open element.
    EXPECT_FALSE(xml.loadFromBuffer("<A><B>1</B>"));
    auto lines = log.all();
    // An ASSERT, since the next checks read lines[0] and must not run on an empty list. Exactly
    // one message is allowed for one failed parse.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, OF_LOG_ERROR);
    EXPECT_NE(lines[0].message.find("line"), std::string::npos) << lines[0].message;
    EXPECT_FALSE(xml.loadFromBuffer(""));
    EXPECT_TRUE(log.contains("empty")) << "TinyXML's own description is passed on";
}

// Saving replaces the file by a rename: a hard link to the old file keeps the old bytes, the mode is
// kept, no temporary file is left behind, and a failed save leaves the old file untouched.
TEST(XmlSettings, SaveIsAtomic) {
    TempDir dir;
    fs::path file = dir.path / "presets.xml";
    fs::path oldLink = dir.path / "old-presets.xml";
    { std::ofstream(file) << "<OPTIONS>\n    <WIDTH>1</WIDTH>\n</OPTIONS>\n"; }
    // 0640 is neither the 0600 mkstemp gives a new file nor the usual 0644, so finding it after
    // the save shows that the mode was carried over.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    // Both names now share one file. Writing in place would change what either name shows; a
    // rename only points the first name at a new file and leaves the second with the old bytes.
    fs::create_hard_link(file, oldLink);
    const std::string before = readAll(file);

    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile(file.string()));
    xml.setValue("OPTIONS:WIDTH", 2);
    ASSERT_TRUE(xml.saveFile(file.string()));

    EXPECT_EQ(readAll(oldLink), before) << "the old file was written in place";
    EXPECT_NE(readAll(file).find("<WIDTH>2</WIDTH>"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir.path)) {
        (void)e;
        ++entries;
    }
    // The two entries are the saved file and the hard link.
    EXPECT_EQ(entries, 2) << "a temporary file was left behind";

    LogCapture log;
    EXPECT_FALSE(xml.saveFile((dir.path / "missing-folder" / "presets.xml").string()));
    EXPECT_TRUE(log.contains("presets.xml"));
    // A save into a folder that does not exist fails and must not create the folder on the way.
    EXPECT_FALSE(fs::exists(dir.path / "missing-folder"));
    // A caller that says the failure itself gets its error number and no line of the library's:
    // a folder in the file's place, which the rename cannot replace.
    fs::create_directory(dir.path / "other.xml");
    xml.setSaveFailuresLogged(false);
    EXPECT_FALSE(xml.saveFile((dir.path / "other.xml").string()));
    // rename reports EISDIR when the target is a directory and the source is not, so this number
    // shows the failure came from the last step of the save.
    EXPECT_EQ(xml.getSaveError(), EISDIR);
    EXPECT_FALSE(log.contains("other.xml"));
    // The same setting holds for a failure at an earlier step: here there is no folder to write
    // in. Without it this would be logged, as the presets.xml case above was.
    EXPECT_FALSE(xml.saveFile((dir.path / "missing-folder" / "other.xml").string()));
    EXPECT_FALSE(log.contains("other.xml"));
}

// Relative names go through the data path (application folder + data root), not the working directory.
TEST(XmlSettings, RelativeNamesResolveThroughTheDataPath) {
    TempDir dir;
    // Application folder and data root are shared by the whole process, so they are saved here and
    // put back at the end. The checks between use EXPECT, because an ASSERT would return before
    // the restore and leave later tests with a deleted folder.
    const std::string savedFolder = ofGetAppFolder(), savedRoot = ofGetDataPathRoot();
    ofSetAppFolder(dir.path.string() + "/");
    ofSetDataPathRoot("data/");
    // Saving does not create folders, so the data folder has to be there first.
    fs::create_directory(dir.path / "data");

    ofxXmlSettings xml;
    xml.setValue("OPTIONS:WIDTH", 640);
    EXPECT_TRUE(xml.saveFile("relative.xml"));
    EXPECT_TRUE(fs::exists(dir.path / "data" / "relative.xml"));
    ofxXmlSettings again;
    EXPECT_TRUE(again.loadFile("relative.xml"));
    EXPECT_EQ(again.getValue("OPTIONS:WIDTH", 0), 640);
    // Changed from 640 so that the last read can tell this save from the first one.
    again.setValue("OPTIONS:WIDTH", 320);
    EXPECT_TRUE(again.saveFile()) << "saves to the file it was loaded from";
    // Reads through the full path, which shows that the save without a name reached the file in
    // the data folder and not one in the working directory.
    ofxXmlSettings third((dir.path / "data" / "relative.xml").string());
    EXPECT_EQ(third.getValue("OPTIONS:WIDTH", 0), 320);

    ofSetAppFolder(savedFolder);
    ofSetDataPathRoot(savedRoot);
}

namespace {
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

// The deepest element nesting of what TinyXML built, walked without recursion.
int treeDepth(const TiXmlNode& root) {
    int deepest = 0;
    // Holds the nodes still to visit, each with its depth. The root is depth 0, so "<a><b/></a>"
    // puts a at 1 and b at 2 and the result is 2. Keeping the list on the heap lets deep trees be
    // walked without using up the call stack.
    std::vector<std::pair<const TiXmlNode*, int>> todo{{&root, 0}};
    while (!todo.empty()) {
        // Copies the pair out, so node and depth stay valid after the pop_back.
        auto [node, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        // Visits child elements only; text, comments and declarations add no depth.
        for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement())
            todo.push_back({e, depth + 1});
    }
    return deepest;
}
} // namespace

// TinyXML's parser recurses once per level: 200,000 nested elements (1.4 MB) would overflow the
// stack. Nesting past 256 levels is refused before the parser sees the text, 256 still loads.
TEST(XmlSettings, TextsNestedDeeperThanTheBoundAreRefusedUnparsed) {
    const std::string deep = nested(200000);
    // 200,000 levels at 7 bytes each; guards the helper, so that the case below is as deep as it
    // claims.
    ASSERT_EQ(deep.size(), 1400000u);
    struct Case {
        std::string text;
        bool loads;
        const char* why;
    };
    // Markup in comments, CDATA, quoted values and "<?...>" nodes is not nesting; an end tag
    // hidden in them does not close anything, so it cannot hide the nesting either.
    auto repeated = [](const std::string& unit, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += unit;
        return out;
    };
    // The first group of markup cases hides 300 start tags, more than the bound, in a single
    // element: counting them would refuse a flat text. The later ones hide an end tag after each
    // of 257 start tags: a scan that believed them would fall back to 0 after each unit and never
    // see more than 1 level, while the real depth is 257. The self-closing case checks that b
    // leaves the count as it found it.
    const Case cases[] = {
        {deep, false, "200,000 levels"},
        {nested(256), true, "256 levels"},
        {nested(257), false, "257 levels"},
        {"<r><!--" + repeated("<a>", 300) + "--></r>", true, "start tags in a comment"},
        {"<r><![CDATA[" + repeated("<a>", 300) + "]]></r>", true, "start tags in CDATA"},
        {"<r x=\"" + repeated("<a>", 300) + "\"/>", true, "start tags in a quoted value"},
        {repeated("<a><!--</a>-->", 257) + repeated("</a>", 257), false, "end tags in comments"},
        {repeated("<a x='</a>'><![CDATA[</a>]]>", 257) + repeated("</a>", 257), false,
         "end tags in values and CDATA"},
        {repeated("<a><?pi </a>?>", 257) + repeated("</a>", 257), false, "end tags in \"<?\" nodes"},
        {repeated("<a><b/>", 257) + repeated("</a>", 257), false, "self-closing siblings between"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ofxXmlSettings xml;
        EXPECT_EQ(xml.loadFromBuffer(c.text), c.loads) << c.why;
        // A text that loads has no refusal to check.
        if (c.loads) continue;
        // One message per refusal. The line is 1 in all cases because none of the texts contains a
        // line break.
        EXPECT_EQ(log.count("elements nested deeper than 256 levels (line 1)"), 1) << c.why;
        std::string text;
        xml.copyXmlToString(text);
        EXPECT_EQ(text, "") << c.why;
    }
}

// The scan reads as TinyXML reads: over random texts built from the pieces that steer its
// reading (quotes, comments, CDATA, declarations switching the encoding, UTF-8 lead bytes that
// step over the next bytes, byte-order marks it skips as white space, entities, end tags with
// blanks or a longer name), the scan's depth is the depth of the elements TinyXML built, half-built
// ones after an error included.
TEST(XmlSettings, NestingScanAgreesWithTinyXmlOnRandomTexts) {
    // Many pieces are incomplete on purpose: joined at random they open comments, quotes or tags
    // that a later piece may or may not close. The last piece is written as two literals because a
    // hex escape takes in all hex digits that follow, and the "a" would otherwise become part of
    // "\xbf".
    const std::vector<std::string> pieces = {"<a>",
                                             "</a>",
                                             "<b>",
                                             "</b>",
                                             "<a/>",
                                             "<a />",
                                             "<a x='1'>",
                                             "<a x=\"</a>\">",
                                             "<a x=1>",
                                             "<a x='>'>",
                                             "<a y='1' y='2'>",
                                             " ",
                                             "\n",
                                             "t",
                                             "<!--",
                                             "-->",
                                             "<!-- </a> -->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<?xml version=\"1.0\"?>",
                                             "<?xml encoding=\"UTF-8\"?>",
                                             "<?xml encoding='latin1'?>",
                                             "<?xml version=\"",
                                             "\"",
                                             "'",
                                             ">",
                                             "<",
                                             "/",
                                             "<?pi",
                                             "?>",
                                             "<!DOCTYPE",
                                             "<_x>",
                                             "</_x>",
                                             "\xef\xbb\xbf",
                                             "\xef\xbf\xbe",
                                             "\xc3",
                                             "\xe3",
                                             "\xf0",
                                             "\xff",
                                             "&amp;",
                                             "&#",
                                             "&#x41;",
                                             ";",
                                             "=",
                                             "<\xc3\xa9>",
                                             "</\xc3\xa9>",
                                             "</a >",
                                             "</ab>",
                                             "<1>",
                                             "< a>",
                                             "<\xef\xbb\xbf"
                                             "a>"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated. Taking the
    // generator's numbers with % instead of a distribution keeps them the same across standard
    // libraries too.
    std::mt19937 random(20261216);
    // This TinyXML switch applies to the whole process, so its value is kept and put back after
    // the loop. Nothing in between may return early, which is why disagreements use ADD_FAILURE
    // and not a fatal check.
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    int disagreements = 0, deepestSeen = 0;
    // Stops after five disagreements, so a broken scan does not print thousands of texts.
    for (int i = 0; i < 30000 && disagreements < 5; ++i) {
        std::string text;
        const int count = 1 + int(random() % 24);
        for (int k = 0; k < count; ++k)
            text += pieces[random() % pieces.size()];
        // A UTF-8 lead byte at the very end can make a reader step up to four bytes, past a single
        // terminator. With four more NULs, a "\xf0" as the last byte lands on the last of them,
        // still inside the buffer.
        const std::string padded = text + std::string(4, '\0');
        TiXmlDocument doc;
        // With the encoding unknown, TinyXML settles it from a byte-order mark or a declaration in
        // the text, which the pieces supply. Parse errors are ignored here, as the tree built up
        // to the error is what counts.
        doc.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        const int expected = treeDepth(doc);
        deepestSeen = std::max(deepestSeen, expected);
        // The limit of 1000 cannot be reached: a piece holds at most two "<", so 24 pieces make
        // fewer than 50 levels, and the scan returns the full depth.
        const int scanned = ofxXmlSettings::nestingDepth(padded.c_str(), 1000);
        if (scanned != expected) {
            ++disagreements;
            ADD_FAILURE() << "scan " << scanned << ", TinyXML " << expected << " for: " << text;
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    // Agreement over texts that hardly nest would prove little, so at least one must have reached
    // five levels.
    EXPECT_GE(deepestSeen, 5) << "the texts must nest to tell the readings apart";
}

// The writer itself knows no read-only rule (whether to leave a file is its user's to decide): a
// file of any mode is replaced through the rename, and the new one takes the old one's mode.
TEST(XmlSettings, SaveReplacesAFileOfAnyModeKeepingTheMode) {
    TempDir dir;
    const fs::path file = dir.path / "presets.xml";
    const std::string old = "<OPTIONS>\n    <WIDTH>1</WIDTH>\n</OPTIONS>\n";
    // 0444, 0400 and 0555 deny writing even to the owner, and 0200 denies reading. A rename needs
    // write permission on the folder, not on the file it replaces, so none of them stands in the
    // way.
    for (mode_t mode : {0444, 0400, 0555, 0644, 0200}) {
        fs::remove(file);
        { std::ofstream(file) << old; }
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ofxXmlSettings xml;
        // Starts from an empty document instead of loading the file, which the owner could not
        // read at mode 0200. The saved text therefore has just this one section.
        xml.setValue("OPTIONS:WIDTH", 2);
        EXPECT_TRUE(xml.saveFile(file.string())) << std::oct << mode;
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // The mask 07777 also covers the set-id and sticky bits, so the new file must not gain any
        // of those either.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        // Only after the mode has been checked: readAll could not open the 0200 file otherwise.
        chmod(file.c_str(), 0644);
        EXPECT_EQ(readAll(file), "<OPTIONS>\n    <WIDTH>2</WIDTH>\n</OPTIONS>\n") << std::oct << mode;
        int entries = 0;
        for (auto& e : fs::directory_iterator(dir.path)) {
            (void)e;
            ++entries;
        }
        // The link of the earlier test is not made here, so the saved file must be the only entry.
        EXPECT_EQ(entries, 1) << "a temporary file was left behind";
    }
}
