// VRML 2.0 check: a small tokenizer and a recursive parser over a table of the nodes a
// mechanical model needs (grouping, shapes, appearance, the basic geometries and face
// sets, and the scene furniture exporters add). Every field is checked for its type and
// count of numbers, every node for the kind of field it stands in.
#include "vrml_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace cardan::view3d {

namespace {

// Grouping within grouping within ...: far deeper than any exported assembly, and low
// enough that neither this parser nor the importer runs out of stack.
constexpr int kMaxNesting = 100;

// The file must open with exactly these bytes. The tokenizer later reads this same line as an
// ordinary "#" comment, so the parser never sees it.
constexpr std::string_view kHeader = "#VRML V2.0 utf8";

// Single values, lists of values (MF), and nodes.
enum class FieldType {
    Bool,
    Float,
    Int32,
    String,
    Color,
    Vec2,
    Vec3,
    Rotation,
    MFFloat,
    MFInt32,
    MFString,
    MFColor,
    MFVec2,
    MFVec3,
    // A field holding one node, parsed by parseNode. Its value may be NULL only where the field is
    // dropped.
    Node,
    // A field holding one node or a bracketed list of nodes, parsed by parseNodeList. It is not
    // counted by isList, so it never reaches parseValue.
    MFNode,
};

// Which nodes may stand in a field: every node belongs to exactly one kind.
enum class NodeKind {
    // Nodes that may stand at the top of the file or in the children, choice or level lists of
    // grouping nodes. parseScene asks for this kind.
    Child,
    Appearance,
    Material,
    Texture,
    TextureTransform,
    Geometry,
    Coordinate,
    Normal,
    Color,
    TextureCoordinate,
};

// One field a node may carry: its name, the type its value is checked against, and whether it
// stays in the text handed on.
struct FieldDef {
    std::string_view name;
    FieldType type;
    // Ignored for value fields. Every table entry without a node type leaves it at Child.
    NodeKind holds = NodeKind::Child; // for Node and MFNode fields
    // A field with keep false is checked and then cut out, from its name to the end of its value.
    bool keep = true;                 // passed on to the importer
};

// One accepted node type, found by name through findNode and checked field by field in
// parseFields.
struct NodeDef {
    std::string_view name;
    NodeKind kind;
    std::vector<FieldDef> fields;
    bool keep = true;            // passed on to the importer
    // Empty means the node needs no field. Otherwise parseFields fails at the closing brace if the
    // field never appeared. Shape needs geometry, and Coordinate needs point.
    std::string_view required{}; // a field the importer cannot do without

    // Linear search over a handful of fields. A null result is reported by parseFields as an
    // unknown field of this node.
    const FieldDef* field(std::string_view fieldName) const {
        for (const FieldDef& f : fields)
            if (f.name == fieldName)
                return &f;
        return nullptr;
    }
};

// Names the false in the keep slots of both FieldDef and NodeDef, so the table reads as which
// fields and nodes are dropped.
constexpr bool kDropped = false;

// Takes the list by value and returns it with the two bounding-box hints added. Both hints are
// dropped, so grouping nodes accept them but the importer never sees them.
std::vector<FieldDef> withBoundingBox(std::vector<FieldDef> fields) {
    fields.push_back({"bboxCenter", FieldType::Vec3, NodeKind::Child, kDropped});
    fields.push_back({"bboxSize", FieldType::Vec3, NodeKind::Child, kDropped});
    return fields;
}

// The nodes a mechanical model is made of, and the scene furniture exporters add. Sensors,
// interpolators, scripts, text, extrusions, elevation grids, pixel textures and prototypes
// are left out: they carry no shape of a part, and several of them crash the importer.
// What does not shape the model (appearance, per-vertex attributes, furniture, hints of
// grouping nodes) is checked but not handed on.
const std::vector<NodeDef>& nodeTable() {
    using T = FieldType;
    using K = NodeKind;
    // Built once, on the first call, and shared by every check after that. Nodes whose keep is
    // false are replaced whole by a single blank in the text handed on.
    static const std::vector<NodeDef> table = {
        {"Group", K::Child, withBoundingBox({{"children", T::MFNode, K::Child}})},
        {"Transform", K::Child,
         withBoundingBox({{"children", T::MFNode, K::Child},
                          {"center", T::Vec3},
                          {"rotation", T::Rotation},
                          {"scale", T::Vec3},
                          {"scaleOrientation", T::Rotation},
                          {"translation", T::Vec3}})},
        {"Switch",
         K::Child,
         {{"choice", T::MFNode, K::Child}, {"whichChoice", T::Int32, K::Child, kDropped}}},
        {"LOD",
         K::Child,
         {{"level", T::MFNode, K::Child},
          {"center", T::Vec3, K::Child, kDropped},
          {"range", T::MFFloat, K::Child, kDropped}}},
        {"Billboard", K::Child,
         withBoundingBox(
             {{"children", T::MFNode, K::Child}, {"axisOfRotation", T::Vec3, K::Child, kDropped}})},
        {"Collision", K::Child,
         withBoundingBox(
             {{"children", T::MFNode, K::Child}, {"collide", T::Bool, K::Child, kDropped}})},
        {"Anchor", K::Child,
         withBoundingBox({{"children", T::MFNode, K::Child},
                          {"description", T::String, K::Child, kDropped},
                          {"parameter", T::MFString, K::Child, kDropped},
                          {"url", T::MFString, K::Child, kDropped}})},
        {"Shape",
         K::Child,
         {{"appearance", T::Node, K::Appearance, kDropped}, {"geometry", T::Node, K::Geometry}},
         true,
         "geometry"},
        {"Appearance",
         K::Appearance,
         {{"material", T::Node, K::Material},
          {"texture", T::Node, K::Texture},
          {"textureTransform", T::Node, K::TextureTransform}}},
        {"Material",
         K::Material,
         {{"ambientIntensity", T::Float},
          {"diffuseColor", T::Color},
          {"emissiveColor", T::Color},
          {"shininess", T::Float},
          {"specularColor", T::Color},
          {"transparency", T::Float}}},
        {"ImageTexture",
         K::Texture,
         {{"url", T::MFString}, {"repeatS", T::Bool}, {"repeatT", T::Bool}}},
        {"TextureTransform",
         K::TextureTransform,
         {{"center", T::Vec2},
          {"rotation", T::Float},
          {"scale", T::Vec2},
          {"translation", T::Vec2}}},
        {"Box", K::Geometry, {{"size", T::Vec3}}},
        {"Cone",
         K::Geometry,
         {{"bottomRadius", T::Float},
          {"height", T::Float},
          {"side", T::Bool},
          {"bottom", T::Bool}}},
        {"Cylinder",
         K::Geometry,
         {{"bottom", T::Bool},
          {"height", T::Float},
          {"radius", T::Float},
          {"side", T::Bool},
          {"top", T::Bool}}},
        {"Sphere", K::Geometry, {{"radius", T::Float}}},
        {"IndexedFaceSet",
         K::Geometry,
         {{"color", T::Node, K::Color, kDropped},
          {"coord", T::Node, K::Coordinate},
          {"normal", T::Node, K::Normal, kDropped},
          {"texCoord", T::Node, K::TextureCoordinate, kDropped},
          {"ccw", T::Bool},
          {"colorIndex", T::MFInt32, K::Child, kDropped},
          {"colorPerVertex", T::Bool, K::Child, kDropped},
          {"convex", T::Bool},
          {"coordIndex", T::MFInt32},
          {"creaseAngle", T::Float},
          {"normalIndex", T::MFInt32, K::Child, kDropped},
          {"normalPerVertex", T::Bool, K::Child, kDropped},
          {"solid", T::Bool},
          {"texCoordIndex", T::MFInt32, K::Child, kDropped}}},
        {"IndexedLineSet",
         K::Geometry,
         {{"color", T::Node, K::Color, kDropped},
          {"coord", T::Node, K::Coordinate},
          {"colorIndex", T::MFInt32, K::Child, kDropped},
          {"colorPerVertex", T::Bool, K::Child, kDropped},
          {"coordIndex", T::MFInt32}}},
        {"PointSet",
         K::Geometry,
         {{"color", T::Node, K::Color, kDropped}, {"coord", T::Node, K::Coordinate}}},
        {"Coordinate", K::Coordinate, {{"point", T::MFVec3}}, true, "point"},
        {"Normal", K::Normal, {{"vector", T::MFVec3}}},
        {"Color", K::Color, {{"color", T::MFColor}}},
        {"TextureCoordinate", K::TextureCoordinate, {{"point", T::MFVec2}}},
        {"WorldInfo", K::Child, {{"info", T::MFString}, {"title", T::String}}, kDropped},
        {"NavigationInfo",
         K::Child,
         {{"avatarSize", T::MFFloat},
          {"headlight", T::Bool},
          {"speed", T::Float},
          {"type", T::MFString},
          {"visibilityLimit", T::Float}},
         kDropped},
        {"Background",
         K::Child,
         {{"groundAngle", T::MFFloat},
          {"groundColor", T::MFColor},
          {"backUrl", T::MFString},
          {"bottomUrl", T::MFString},
          {"frontUrl", T::MFString},
          {"leftUrl", T::MFString},
          {"rightUrl", T::MFString},
          {"topUrl", T::MFString},
          {"skyAngle", T::MFFloat},
          {"skyColor", T::MFColor}},
         kDropped},
        {"Viewpoint",
         K::Child,
         {{"fieldOfView", T::Float},
          {"jump", T::Bool},
          {"orientation", T::Rotation},
          {"position", T::Vec3},
          {"description", T::String}},
         kDropped},
        {"DirectionalLight",
         K::Child,
         {{"ambientIntensity", T::Float},
          {"color", T::Color},
          {"direction", T::Vec3},
          {"intensity", T::Float},
          {"on", T::Bool}},
         kDropped},
        {"PointLight",
         K::Child,
         {{"ambientIntensity", T::Float},
          {"attenuation", T::Vec3},
          {"color", T::Color},
          {"intensity", T::Float},
          {"location", T::Vec3},
          {"on", T::Bool},
          {"radius", T::Float}},
         kDropped},
        {"SpotLight",
         K::Child,
         {{"ambientIntensity", T::Float},
          {"attenuation", T::Vec3},
          {"beamWidth", T::Float},
          {"color", T::Color},
          {"cutOffAngle", T::Float},
          {"direction", T::Vec3},
          {"intensity", T::Float},
          {"location", T::Vec3},
          {"on", T::Bool},
          {"radius", T::Float}},
         kDropped},
        {"Fog",
         K::Child,
         {{"color", T::Color}, {"fogType", T::String}, {"visibilityRange", T::Float}},
         kDropped},
    };
    return table;
}

// Linear search by exact, case-sensitive name. Any node type not in the table gives null, and
// parseNode reports it as unsupported.
const NodeDef* findNode(std::string_view name) {
    for (const NodeDef& node : nodeTable())
        if (node.name == name)
            return &node;
    return nullptr;
}

// Numbers in one value of a field: a colour or a position has three, a rotation four.
int valuesPerItem(FieldType type) {
    // A list type has the same count per item as its single form. parseValue reads this many
    // numbers for a single value and requires a list's count to be a multiple of it.
    switch (type) {
    case FieldType::Vec2:
    case FieldType::MFVec2:
        return 2;
    case FieldType::Color:
    case FieldType::Vec3:
    case FieldType::MFColor:
    case FieldType::MFVec3:
        return 3;
    case FieldType::Rotation:
        return 4;
    default:
        return 1;
    }
}

// Only these types may be written in brackets. Every other value is read as exactly valuesPerItem
// items with no brackets.
bool isList(FieldType type) {
    switch (type) {
    case FieldType::MFFloat:
    case FieldType::MFInt32:
    case FieldType::MFString:
    case FieldType::MFColor:
    case FieldType::MFVec2:
    case FieldType::MFVec3:
        return true;
    default:
        return false;
    }
}

// The cast keeps bytes above 0x7F, which are negative as plain char, within std::isdigit's allowed
// range.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Accepts an optional sign and then either "0x" with at least one hex digit, or at least one
// decimal digit. So "-0x1F" and "+42" pass, while "0x" fails: it is too short for the hex branch
// and 'x' is not a digit. "12a" also fails.
bool isInteger(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    if (word.size() > i + 2 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
        for (i += 2; i < word.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(word[i])))
                return false;
        return true;
    }
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i)
        if (!isDigit(word[i]))
            return false;
    return true;
}

// Needs at least one digit before or after an optional point, and an exponent needs digits of its
// own. "5", ".5", "5." and "1.5e+3" pass; ".", "+" and "1e" fail.
bool isFloat(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < word.size() && isDigit(word[i]); ++i)
        ++digits;
    if (i < word.size() && word[i] == '.')
        for (++i; i < word.size() && isDigit(word[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        for (; i < word.size() && isDigit(word[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == word.size();
}

// A token with its place: [begin, end) in the text, quotes included for a string.
struct Token {
    // A String token's text is its contents without the quotes, while begin and end span the
    // quotes as well. End has empty text and begins and ends at the text's length.
    enum Kind { End, Word, String, OpenBrace, CloseBrace, OpenBracket, CloseBracket } kind = End;
    std::string_view text;
    // For a string, the line its opening quote is on, even when the string spans several lines.
    int line = 1;
    std::size_t begin = 0, end = 0;
};

// Thrown by both the tokenizer and the parser. The first one ends the whole check, and checkVrml
// turns it into a message that opens with the line number.
struct Problem {
    int line;
    std::string why;
};

// A tokenizer with one token of lookahead. peek reads and caches a token, and next hands out the
// cached token and clears the cache.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // Also records where the token ends, which drop and parseValue use as the end of their edits.
    Token next() {
        const Token t = peek();
        peeked_.reset();
        consumedEnd_ = t.end;
        return t;
    }
    // Reads at most once until next is called, so repeated peeks cost nothing. The reference stays
    // valid only until that next call.
    const Token& peek() {
        if (!peeked_)
            peeked_ = read();
        return *peeked_;
    }
    // Where the last token taken with next() ends.
    std::size_t consumedEnd() const { return consumedEnd_; }
    // The commas met between tokens: blanks to VRML, but VTK's reader stumbles on them.
    const std::vector<std::size_t>& commas() const { return commas_; }

  private:
    // Blanks, commas and comments are skipped first, so every token begins at a visible character.
    Token read() {
        skipBlanks();
        const std::size_t start = pos_;
        if (pos_ >= text_.size())
            return {Token::End, {}, line_, start, start};
        Token::Kind kind = Token::Word;
        switch (text_[pos_]) {
        case '{':
            kind = Token::OpenBrace;
            break;
        case '}':
            kind = Token::CloseBrace;
            break;
        case '[':
            kind = Token::OpenBracket;
            break;
        case ']':
            kind = Token::CloseBracket;
            break;
        case '"':
            return readString();
        // An apostrophe is rejected outright. endsWord also stops a word at one, so it cannot hide
        // inside a word.
        case '\'':
            throw Problem{line_, "недопустимый символ «'»"};
        default:
            // A word is everything up to a delimiter. "1.5e3", "TRUE", "0x1F" and node names are
            // all single words, and the parser decides what kind each one must be.
            while (pos_ < text_.size() && !endsWord(text_[pos_]))
                ++pos_;
            return {Token::Word, text_.substr(start, pos_ - start), line_, start, pos_};
        }
        // Braces and brackets are one character each.
        ++pos_;
        return {kind, text_.substr(start, 1), line_, start, pos_};
    }

    // The string runs from its opening quote to the next unescaped quote. Newlines inside it still
    // advance the line count.
    Token readString() {
        const int startLine = line_;
        const std::size_t start = pos_++;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++pos_;
            else if (c == '\n')
                ++line_;
            else if (c == '"')
                return {Token::String, text_.substr(start + 1, pos_ - start - 1), startLine, start,
                        ++pos_};
        }
        // Reported at the line where the string opened, which is where the reader should look.
        throw Problem{startLine, "строка в кавычках не закрыта"};
    }

    void skipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ',') {
                commas_.push_back(pos_++);
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                return;
            }
        }
    }

    // '"', '#' and the brackets end a word without a blank, so "a[" reads as the word "a" followed
    // by an opening bracket.
    static bool endsWord(char c) {
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case ',':
        case '{':
        case '}':
        case '[':
        case ']':
        case '"':
        case '#':
        case '\'':
            return true;
        default:
            return false;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // Holds the token read by peek and not yet taken by next.
    std::optional<Token> peeked_;
    std::size_t consumedEnd_ = 0;
    // Offsets in increasing order. Commas inside strings are never seen here, because readString
    // consumes them.
    std::vector<std::size_t> commas_;
};

// A word as the message shows it: long garbage is cut short.
std::string quoted(std::string_view text) {
    // The limit counts bytes. A word of 50 bytes shows its first 40 followed by an ellipsis.
    constexpr std::size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "…";
    return "«" + shown + "»";
}

// End has no text to quote, so the message names the end of the file instead.
std::string describe(const Token& t) {
    return t.kind == Token::End ? std::string("конец файла") : quoted(t.text);
}

// A change to the text handed on: [begin, end) becomes `by`.
struct Edit {
    // A half-open range of the original text. begin equal to end would insert without removing
    // anything.
    std::size_t begin, end;
    std::string by;
};

// VTK's reader takes numbers only in their plain forms: no leading "+", digits on both
// sides of a decimal point, decimal integers. The values stay the same.
std::string plainFloat(std::string_view word) {
    // Expects a word that passed isFloat. It therefore holds a digit, and indexing s[0] and
    // s[sign] after the '+' is removed stays inside the string.
    std::string s(word);
    if (s[0] == '+')
        s.erase(0, 1);
    const std::size_t sign = s[0] == '-' ? 1 : 0;
    // A bare leading point gets a zero: "-.5" becomes "-0.5" and "+.25" becomes "0.25".
    if (s[sign] == '.')
        s.insert(sign, "0");
    const std::size_t dot = s.find('.');
    // A point with no digit after it gets a zero: "5." becomes "5.0" and "1.e3" becomes "1.0e3".
    // "5e3" has no point and stays as it is.
    if (dot != std::string::npos && (dot + 1 == s.size() || !isDigit(s[dot + 1])))
        s.insert(dot + 1, "0");
    return s;
}

// A 32-bit integer in decimal, or nothing when it does not fit.
std::optional<std::string> plainInteger(std::string_view word) {
    // Expects a word that passed isInteger, so after the sign and any "0x" only digits of that
    // base remain.
    const bool negative = word[0] == '-';
    if (word[0] == '+' || word[0] == '-')
        word.remove_prefix(1);
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    long long value = 0;
    for (char c : word) {
        // Hex letters of either case map to 10 through 15. For 'F' that is 'f' minus 'a' plus 10,
        // which gives 15.
        const int digit =
            isDigit(c) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * base + digit;
        // A magnitude of up to 2^31 is allowed here so that -2147483648 still fits. Stopping as
        // soon as the value passes that also keeps the long long from overflowing on long digit
        // strings.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Only a positive value can still be too large at this point. "2147483648" fails, while
    // "-2147483648" and "0x7FFFFFFF" pass.
    if (value > 2147483647LL)
        return std::nullopt;
    return std::to_string(value);
}

// Parses the scene and notes the changes that make the text handed on.
class Parser {
  public:
    // The parser keeps its own view of the text so that parseItem can copy a string together with
    // its quotes.
    explicit Parser(std::string_view text) : text_(text), tokens_(text) {}

    // Reads top-level nodes until the end of the text. A file holding only the header and comments
    // parses as an empty scene.
    void parseScene() {
        while (tokens_.peek().kind != Token::End)
            parseNode(NodeKind::Child, 0, /*isGeometryField=*/false, /*nullAllowed=*/false);
    }

    // The changes that make the text handed on, in the order found; a stretch left out may
    // hold other changes, which then do not count.
    std::vector<Edit> edits() const {
        // Comma edits are appended after the parser's own edits. withEdits sorts all of them by
        // position, so the order here does not matter.
        std::vector<Edit> all = edits_;
        for (std::size_t comma : tokens_.commas())
            all.push_back({comma, comma + 1, " "});
        return all;
    }

  private:
    // Every error of the parser ends the check at this token's line.
    [[noreturn]] void fail(const Token& at, std::string why) {
        throw Problem{at.line, std::move(why)};
    }

    Token expectWord(const char* what) {
        Token t = tokens_.next();
        if (t.kind != Token::Word)
            fail(t, std::string("ожидалось ") + what + ", найдено " + describe(t));
        return t;
    }

    // kind is what the enclosing field accepts. isGeometryField forbids USE, and nullAllowed
    // permits the word NULL.
    void parseNode(NodeKind kind, int depth, bool isGeometryField, bool nullAllowed) {
        // depth grows by one per node field or node list, so a top-level node has depth 0 and the
        // 102nd level of nesting fails.
        if (depth > kMaxNesting)
            fail(tokens_.peek(), "слишком глубокая вложенность узлов");
        Token t = expectWord("описание узла");
        // Taken before any DEF is read, so that dropping the node also removes its DEF and name.
        const std::size_t begin = t.begin;
        if (t.text == "NULL") {
            if (!nullAllowed)
                fail(t, "пустой узел NULL здесь недопустим");
            return;
        }
        if (t.text == "PROTO" || t.text == "EXTERNPROTO" || t.text == "ROUTE")
            fail(t, quoted(t.text) + " не поддерживается");
        // A USE must name a node whose definition closed earlier in the text, and that node must
        // be of the kind this field accepts.
        if (t.text == "USE") {
            const Token name = expectWord("имя узла после USE");
            const auto found = defined_.find(std::string(name.text));
            if (found == defined_.end())
                fail(name, "узел " + quoted(name.text) + " не определён (DEF) до USE");
            // The importer crashes on shared geometry; shared groups and shapes are fine.
            if (isGeometryField)
                fail(name, "повторное использование геометрии (USE) не поддерживается");
            if (found->second->kind != kind)
                fail(name, "узел " + quoted(name.text) + " здесь недопустим");
            // The reference goes the same way as its definition: a USE of a DEF'd WorldInfo is
            // dropped like the WorldInfo itself.
            if (!found->second->keep)
                drop(begin);
            return;
        }
        std::string defName;
        // A name given to DEF again replaces the earlier entry, so later USEs refer to the newest
        // definition.
        if (t.text == "DEF") {
            defName = std::string(expectWord("имя узла после DEF").text);
            t = expectWord("тип узла");
        }
        const NodeDef* node = findNode(t.text);
        if (!node)
            fail(t, "узел " + quoted(t.text) + " не поддерживается");
        if (node->kind != kind)
            fail(t, "узел " + quoted(t.text) + " здесь недопустим");
        const Token open = tokens_.next();
        if (open.kind != Token::OpenBrace)
            fail(open, "после " + quoted(t.text) + " ожидалась «{», найдено " + describe(open));
        // Returns after the closing brace, which makes consumedEnd the end of the whole node for
        // the drop below.
        parseFields(*node, depth);
        if (!node->keep)
            drop(begin);
        // Defined after its body, so that a node cannot USE itself.
        if (!defName.empty())
            defined_[defName] = node;
    }

    void parseFields(const NodeDef& node, int depth) {
        // A node with no required field counts as satisfied from the start.
        bool hasRequired = node.required.empty();
        for (;;) {
            const Token t = tokens_.next();
            if (t.kind == Token::CloseBrace) {
                if (!hasRequired)
                    fail(t, "у узла " + quoted(node.name) + " нет поля " + quoted(node.required));
                return;
            }
            if (t.kind == Token::End)
                fail(t, "файл обрывается внутри узла " + quoted(node.name));
            if (t.kind != Token::Word)
                fail(t, "ожидалось поле узла " + quoted(node.name) + ", найдено " + describe(t));
            // A field may appear more than once. Each occurrence is checked again and can mark the
            // required field as present.
            const FieldDef* field = node.field(t.text);
            if (!field)
                fail(t, "у узла " + quoted(node.name) + " нет поля " + quoted(t.text));
            hasRequired = hasRequired || field->name == node.required;
            if (field->type == FieldType::Node) {
                // NULL only where the field is not handed on: the importer needs a node.
                parseNode(field->holds, depth + 1, field->holds == NodeKind::Geometry,
                          !field->keep);
            } else if (field->type == FieldType::MFNode) {
                // depth + 1 is passed here, and parseNodeList passes it on unchanged to each node
                // in the list.
                parseNodeList(field->holds, depth + 1);
            } else {
                parseValue(*field);
            }
            // Runs after the value has been read, so the stretch dropped reaches from the field's
            // name to the end of its value or node.
            if (!field->keep)
                drop(t.begin);
        }
    }

    // A single node without brackets is accepted as the whole list.
    void parseNodeList(NodeKind kind, int depth) {
        if (tokens_.peek().kind != Token::OpenBracket) {
            parseNode(kind, depth, false, false);
            return;
        }
        tokens_.next();
        while (tokens_.peek().kind != Token::CloseBracket) {
            if (tokens_.peek().kind == Token::End)
                fail(tokens_.peek(), "файл обрывается внутри списка узлов");
            parseNode(kind, depth, false, false);
        }
        // Consumes the closing bracket found by the loop's last peek.
        tokens_.next();
    }

    void parseValue(const FieldDef& field) {
        const int perItem = valuesPerItem(field.type);
        // Single values, and lists written without brackets, are read as exactly perItem items.
        if (!isList(field.type) || tokens_.peek().kind != Token::OpenBracket) {
            const std::size_t begin = tokens_.peek().begin;
            std::string items;
            // Each item is already in its plain form, so an MFVec3 written as "point +1 .5 3"
            // collects "1 0.5 3".
            for (int i = 0; i < perItem; ++i)
                items += (i ? " " : "") + parseItem(field);
            // A list of one value may go without brackets, but not past VTK's reader.
            if (isList(field.type))
                edits_.push_back({begin, tokens_.consumedEnd(), "[ " + items + " ]"});
            return;
        }
        const Token open = tokens_.next();
        long count = 0;
        while (tokens_.peek().kind != Token::CloseBracket) {
            if (tokens_.peek().kind == Token::End)
                fail(tokens_.peek(), "файл обрывается в поле " + quoted(field.name));
            parseItem(field);
            ++count;
        }
        tokens_.next();
        // The items are counted as single numbers. An MFVec3 with 7 numbers fails, and 6 numbers
        // make two points.
        if (count % perItem != 0)
            fail(open, "в поле " + quoted(field.name) + " число значений не кратно " +
                           std::to_string(perItem));
    }

    // Checks one value and gives it in the form handed on.
    std::string parseItem(const FieldDef& field) {
        // Every value of a field is read here, so the rules for each type live in one place.
        const Token t = tokens_.next();
        if (t.kind == Token::End)
            fail(t, "файл обрывается в поле " + quoted(field.name));
        switch (field.type) {
        case FieldType::String:
        case FieldType::MFString:
            if (t.kind != Token::String)
                fail(t, "в поле " + quoted(field.name) + " ожидалась строка в кавычках, найдено " +
                            describe(t));
            // Copied from the full text with its quotes and any escapes unchanged, as the wrapping
            // in parseValue needs it.
            return std::string(text_.substr(t.begin, t.end - t.begin));
        case FieldType::Bool:
            // Only the upper-case words are accepted; "true" fails.
            if (t.kind != Token::Word || (t.text != "TRUE" && t.text != "FALSE"))
                fail(t, "в поле " + quoted(field.name) + " ожидалось TRUE или FALSE, найдено " +
                            describe(t));
            return std::string(t.text);
        case FieldType::Int32:
        case FieldType::MFInt32: {
            if (t.kind != Token::Word || !isInteger(t.text))
                fail(t, "в поле " + quoted(field.name) + " ожидалось целое число, найдено " +
                            describe(t));
            // "+7" becomes "7" and "0x10" becomes "16". A value outside the 32-bit range fails.
            const auto plain = plainInteger(t.text);
            if (!plain)
                fail(t, "в поле " + quoted(field.name) + " слишком большое число " + describe(t));
            replace(t, *plain);
            return *plain;
        }
        default:
            // Float, Color, Vec2, Vec3, Rotation and their lists are all checked here. Whole
            // numbers such as "5" count as floats.
            if (t.kind != Token::Word || !isFloat(t.text))
                fail(t,
                     "в поле " + quoted(field.name) + " ожидалось число, найдено " + describe(t));
            const std::string plain = plainFloat(t.text);
            replace(t, plain);
            return plain;
        }
    }

    // Leaves out what was read from `begin` up to here.
    void drop(std::size_t begin) { edits_.push_back({begin, tokens_.consumedEnd(), " "}); }

    // An edit is recorded only when the plain form differs, so a file already written in plain
    // numbers gains no edits.
    void replace(const Token& t, std::string by) {
        if (by != t.text)
            edits_.push_back({t.begin, t.end, std::move(by)});
    }

    std::string_view text_;
    Tokenizer tokens_;
    std::map<std::string, const NodeDef*> defined_;
    std::vector<Edit> edits_;
};

// Bytes that never occur in a text file: a binary file given the .wrl extension.
bool hasBinaryBytes(std::string_view text) {
    // Bytes above 0x7F pass, so UTF-8 text such as Cyrillic in strings or comments is accepted.
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return true;
    }
    return false;
}

// The text with the changes made; of overlapping changes the one that starts first (the
// stretch left out) wins.
std::string withEdits(std::string_view text, std::vector<Edit> edits) {
    // Sorted by start, with the longer edit first at equal starts. A dropped stretch therefore
    // comes before the edits that lie inside it.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
    });
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (const Edit& edit : edits) {
        // Covers edits inside a dropped node or field, and commas inside it. For example, a drop
        // over [10, 80) makes a replacement at [20, 23) skipped.
        if (edit.begin < from)
            continue; // inside a stretch already left out
        out.append(text.substr(from, edit.begin - from));
        out.append(edit.by);
        from = edit.end;
    }
    // Whatever follows the last edit is copied unchanged.
    out.append(text.substr(from));
    return out;
}

} // namespace

// Checks run in order from cheapest to costliest: the header, then the bytes, then a full parse.
// The first failure ends the check with one message.
VrmlCheck checkVrml(std::string_view text) {
    VrmlCheck result;
    if (text.substr(0, kHeader.size()) != kHeader) {
        // Only the Outcome part of the result is set. geometryOnly is written only when the parse
        // succeeds.
        static_cast<Outcome&>(result) =
            Outcome::failed("это не модель VRML 2.0 (нет заголовка «#VRML V2.0 utf8»)");
        return result;
    }
    if (hasBinaryBytes(text)) {
        static_cast<Outcome&>(result) = Outcome::failed("файл содержит двоичные данные");
        return result;
    }
    Parser parser(text);
    try {
        parser.parseScene();
    } catch (const Problem& problem) {
        static_cast<Outcome&>(result) =
            Outcome::failed("строка " + std::to_string(problem.line) + ": " + problem.why);
        return result;
    }
    // The text handed on has dropped nodes and fields replaced by blanks, numbers in plain form,
    // single-value lists bracketed, and commas turned into spaces.
    result.geometryOnly = withEdits(text, parser.edits());
    return result;
}

} // namespace cardan::view3d
