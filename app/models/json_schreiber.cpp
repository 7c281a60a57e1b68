#include "models/json_schreiber.h"

#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kulisso {

namespace {

// One code point of UTF-16 text as UTF-8, as QString::toUtf8 converts it: a surrogate
// without its partner becomes '?' and the unit after it is read on its own. Writes up to
// four bytes at `aus` and returns the units taken (2 for a surrogate pair).
inline size_t schreiberUtf8(const char16_t* in, size_t i, size_t n, char*& aus) {
    const char32_t c = in[i];
    if (c < 0x80) {
        *aus++ = char(c);
        return 1;
    }
    if (c < 0x800) {
        *aus++ = char(0xC0 | (c >> 6));
        *aus++ = char(0x80 | (c & 0x3F));
        return 1;
    }
    if (c < 0xD800 || c > 0xDFFF) {
        *aus++ = char(0xE0 | (c >> 12));
        *aus++ = char(0x80 | ((c >> 6) & 0x3F));
        *aus++ = char(0x80 | (c & 0x3F));
        return 1;
    }
    if (c < 0xDC00 && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
        const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (char32_t(in[i + 1]) - 0xDC00);
        *aus++ = char(0xF0 | (u >> 18));
        *aus++ = char(0x80 | ((u >> 12) & 0x3F));
        *aus++ = char(0x80 | ((u >> 6) & 0x3F));
        *aus++ = char(0x80 | (u & 0x3F));
        return 2;
    }
    *aus++ = '?';
    return 1;
}

// The bytes `schreiberUtf8` writes for the code point at `in[i]`; `einheiten` gets the
// units it takes.
inline size_t schreiberUtf8Laenge(const char16_t* in, size_t i, size_t n, size_t& einheiten) {
    const char16_t c = in[i];
    einheiten = 1;
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0xD800 || c > 0xDFFF) return 3;
    if (c < 0xDC00 && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
        einheiten = 2;
        return 4;
    }
    return 1;
}

// Narrows the leading ASCII units of `in` into `aus` (room for `n` bytes) and returns how
// many there are.
size_t schreiberAsciiPraefix(const char16_t* in, size_t n, char* aus) {
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen units at a time. Adding 0x7F80 with unsigned saturation sets the top bit
    // of exactly the units above 0x7F; the signed pack keeps that bit per byte.
    const __m128i hoch = _mm_set1_epi16(0x7F80);
    for (; n - i >= 16; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + i), _mm_packus_epi16(a, b));
        const unsigned fremd =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_adds_epu16(a, hoch), _mm_adds_epu16(b, hoch))));
        if (fremd) return i + unsigned(__builtin_ctz(fremd));
    }
#endif
    for (; i < n; ++i) {
        if (in[i] >= 0x80) return i;
        aus[i] = char(in[i]);
    }
    return n;
}

}  // namespace

std::string utf8Text(QStringView s) {
    const size_t n = size_t(s.size());
    const char16_t* in = s.utf16();
    std::string r(n, '\0');
    const size_t ascii = schreiberAsciiPraefix(in, n, r.data());
    if (ascii == n) return r;
    size_t laenge = ascii;
    for (size_t i = ascii, e = 0; i < n; i += e) laenge += schreiberUtf8Laenge(in, i, n, e);
    r.resize(laenge);
    char* aus = r.data() + ascii;
    for (size_t i = ascii; i < n;) i += schreiberUtf8(in, i, n, aus);
    return r;
}

// The library's own serializer for whole trees, writing into the same text.
struct JsonSchreiber::Dumper {
    explicit Dumper(std::string& ziel)
        : serializer(std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(ziel), ' ') {}
    nlohmann::detail::serializer<Json> serializer;
};

JsonSchreiber::JsonSchreiber(std::string& ziel) : m_ziel(ziel) {}

JsonSchreiber::~JsonSchreiber() = default;

void JsonSchreiber::objektAuf() {
    trenner();
    m_ziel += '{';
    ++m_tiefe;
    m_komma = false;
}

void JsonSchreiber::objektZu() {
    m_ziel += '}';
    m_komma = --m_tiefe > 0;
}

void JsonSchreiber::listeAuf() {
    trenner();
    m_ziel += '[';
    ++m_tiefe;
    m_komma = false;
}

void JsonSchreiber::listeZu() {
    m_ziel += ']';
    m_komma = --m_tiefe > 0;
}

void JsonSchreiber::schluessel(std::string_view name) {
    if (m_komma) m_ziel += ',';
    m_komma = false;
    // The keys of the records need no escapes: quoted and followed by the colon in one
    // piece.
    bool schlicht = true;
    for (const char c : name) schlicht &= static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
    if (!schlicht) {
        escaped(name);
        m_ziel += ':';
        return;
    }
    const size_t pos = m_ziel.size();
    m_ziel.resize(pos + name.size() + 3);
    char* aus = m_ziel.data() + pos;
    aus[0] = '"';
    std::memcpy(aus + 1, name.data(), name.size());
    aus[name.size() + 1] = '"';
    aus[name.size() + 2] = ':';
}

void JsonSchreiber::schluessel(QStringView name) {
    if (m_komma) m_ziel += ',';
    m_komma = false;
    textAnhaengen(name);
    m_ziel += ':';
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

// The bytes of `escaped(s.toUtf8())`, written straight from the UTF-16: the text is
// narrowed into the output as it is read, and only the units that need more than one
// byte (escapes, non-ASCII) are written one by one.
void JsonSchreiber::textAnhaengen(QStringView s) {
    static constexpr char hex[] = "0123456789abcdef";
    const char16_t* in = s.utf16();
    const size_t n = size_t(s.size());
    // Room for the quotes and one byte per unit. It holds as long as at least one byte
    // per unit still to come (and the closing quote) is left; a unit that takes more
    // first makes room.
    const size_t anfang = m_ziel.size();
    m_ziel.resize(anfang + n + 2);
    char* aus = m_ziel.data() + anfang;
    char* ende = m_ziel.data() + m_ziel.size();
    *aus++ = '"';
    size_t i = 0;
    for (;;) {
#ifdef __SSE2__
        // Sixteen units at a time, narrowed with unsigned saturation: a unit outside
        // ASCII becomes a byte that is negative or 0, and so below 0x20 as a signed
        // byte, special like the control characters, the quote and the backslash.
        const __m128i unter = _mm_set1_epi8(0x20);
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i strich = _mm_set1_epi8('\\');
        while (n - i >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
            const __m128i bytes = _mm_packus_epi16(a, b);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(aus), bytes);
            const __m128i spezial = _mm_or_si128(_mm_cmplt_epi8(bytes, unter),
                                                 _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, strich)));
            const unsigned maske = unsigned(_mm_movemask_epi8(spezial));
            if (maske) {
                const unsigned k = unsigned(__builtin_ctz(maske));
                i += k;
                aus += k;
                break;
            }
            i += 16;
            aus += 16;
        }
#endif
        if (i == n) break;
        const char16_t c = in[i];
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            *aus++ = char(c);
            ++i;
            continue;
        }
        // At most six bytes for this unit.
        if (size_t(ende - aus) < 6 + (n - i)) {
            const size_t stelle = size_t(aus - m_ziel.data());
            m_ziel.resize(m_ziel.size() + 16 + 2 * (n - i));
            aus = m_ziel.data() + stelle;
            ende = m_ziel.data() + m_ziel.size();
        }
        if (c >= 0x80) {
            i += schreiberUtf8(in, i, n, aus);
            continue;
        }
        ++i;
        *aus++ = '\\';
        switch (c) {
            case '"': *aus++ = '"'; break;
            case '\\': *aus++ = '\\'; break;
            case '\b': *aus++ = 'b'; break;
            case '\f': *aus++ = 'f'; break;
            case '\n': *aus++ = 'n'; break;
            case '\r': *aus++ = 'r'; break;
            case '\t': *aus++ = 't'; break;
            default:
                aus[0] = 'u';
                aus[1] = '0';
                aus[2] = '0';
                aus[3] = hex[c >> 4];
                aus[4] = hex[c & 15];
                aus += 5;
        }
    }
    *aus++ = '"';
    m_ziel.resize(size_t(aus - m_ziel.data()));
}

void JsonSchreiber::text(const QString& s) {
    trenner();
    textAnhaengen(s);
}

void JsonSchreiber::ganz(int64_t v) {
    trenner();
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, v);
    m_ziel.append(puffer, size_t(r.ptr - puffer));
}

void JsonSchreiber::real(double v) {
    trenner();
    // What the library's dump writes for a real: null for what is not finite, else its
    // own shortest form (1.0 stays "1.0").
    if (!std::isfinite(v)) {
        m_ziel += "null";
        return;
    }
    char puffer[64];
    const char* e = nlohmann::detail::to_chars(puffer, puffer + sizeof puffer, v);
    m_ziel.append(puffer, size_t(e - puffer));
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
    if (!m_dumper) m_dumper = std::make_unique<Dumper>(m_ziel);
    m_dumper->serializer.dump(j, false, false, 0);
}

void JsonSchreiber::texte(const QStringList& l) {
    listeAuf();
    for (const QString& s : l) text(s);
    listeZu();
}

void JsonSchreiber::textMap(const OrdMap<QString>& m) {
    objektAuf();
    for (const auto& [k, v] : m) {
        schluessel(k);
        text(v);
    }
    objektZu();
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
