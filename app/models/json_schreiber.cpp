#include "models/json_schreiber.h"

#include <charconv>

namespace kulisso {

// The library's own serializer for what must come out exactly as it writes it (reals and
// whole trees), writing into the same text.
struct JsonSchreiber::Dumper {
    explicit Dumper(std::string& ziel)
        : serializer(std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(ziel), ' ') {}
    nlohmann::detail::serializer<Json> serializer;
};

JsonSchreiber::JsonSchreiber(std::string& ziel) : m_ziel(ziel), m_dumper(std::make_unique<Dumper>(ziel)) {
    m_erstes.reserve(16);
}

JsonSchreiber::~JsonSchreiber() = default;

void JsonSchreiber::trenner() {
    if (m_nachSchluessel) {
        m_nachSchluessel = false;
        return;
    }
    if (m_erstes.empty()) return;
    if (!m_erstes.back()) m_ziel += ',';
    m_erstes.back() = false;
}

void JsonSchreiber::objektAuf() {
    trenner();
    m_ziel += '{';
    m_erstes.push_back(true);
}

void JsonSchreiber::objektZu() {
    m_erstes.pop_back();
    m_ziel += '}';
}

void JsonSchreiber::listeAuf() {
    trenner();
    m_ziel += '[';
    m_erstes.push_back(true);
}

void JsonSchreiber::listeZu() {
    m_erstes.pop_back();
    m_ziel += ']';
}

void JsonSchreiber::schluessel(std::string_view name) {
    trenner();
    escaped(name);
    m_ziel += ':';
    m_nachSchluessel = true;
}

// As the library escapes for a dump that keeps non-ASCII characters: quote, backslash
// and the control characters; everything else goes as it is. Runs without an escape are
// copied in one piece.
void JsonSchreiber::escaped(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    m_ziel += '"';
    const char* p = s.data();
    const char* ende = p + s.size();
    const char* lauf = p;
    for (; p != ende; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        m_ziel.append(lauf, size_t(p - lauf));
        lauf = p + 1;
        switch (c) {
            case '"': m_ziel += "\\\""; break;
            case '\\': m_ziel += "\\\\"; break;
            case '\b': m_ziel += "\\b"; break;
            case '\f': m_ziel += "\\f"; break;
            case '\n': m_ziel += "\\n"; break;
            case '\r': m_ziel += "\\r"; break;
            case '\t': m_ziel += "\\t"; break;
            default: {
                const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                m_ziel.append(u, sizeof u);
            }
        }
    }
    m_ziel.append(lauf, size_t(p - lauf));
    m_ziel += '"';
}

void JsonSchreiber::text(const QString& s) {
    trenner();
    // ASCII texts are narrowed in place; any other goes through UTF-8 as `jText` does.
    const qsizetype n = s.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(s.utf16());
    unsigned oder = 0;
    for (qsizetype i = 0; i < n; ++i) oder |= in[i];
    if (oder < 0x80) {
        thread_local std::string eng;
        eng.resize(size_t(n));
        for (qsizetype i = 0; i < n; ++i) eng[size_t(i)] = char(in[i]);
        escaped(eng);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    escaped(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void JsonSchreiber::ganz(int64_t v) {
    trenner();
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, v);
    m_ziel.append(puffer, size_t(r.ptr - puffer));
}

void JsonSchreiber::real(double v) {
    trenner();
    m_dumper->serializer.dump(Json(v), false, false, 0);
}

void JsonSchreiber::wahrheit(bool v) {
    trenner();
    m_ziel += v ? "true" : "false";
}

void JsonSchreiber::nichts() {
    trenner();
    m_ziel += "null";
}

void JsonSchreiber::wert(const Json& j) {
    trenner();
    m_dumper->serializer.dump(j, false, false, 0);
}

void JsonSchreiber::texte(const QStringList& l) {
    listeAuf();
    for (const QString& s : l) text(s);
    listeZu();
}

void JsonSchreiber::roh(std::string_view text) {
    trenner();
    m_ziel.append(text);
}

size_t JsonSchreiber::luecke() {
    trenner();
    return m_ziel.size();
}

}  // namespace kulisso
