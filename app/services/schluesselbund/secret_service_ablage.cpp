// The session code in the Secret Service (GNOME Keyring, KWallet and others) through
// libsecret. Alone in its folder: GLib's headers define macros (TRUE, MIN, signals)
// that must not meet the other sources of a bundle.

#include "services/sitzung/sitzung_merken.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace kulisso {

namespace {

const SecretSchema* sitzungsSchema() {
    static const SecretSchema schema = {"de.kulisso.LiveSitzung",
                                        SECRET_SCHEMA_NONE,
                                        {{"kulisso", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

class SecretServiceAblage final : public CodeAblage {
public:
    bool speichern(const QString& code) override {
        GError* fehler = nullptr;
        const QByteArray c = code.toUtf8();
        const gboolean ok = secret_password_store_sync(sitzungsSchema(), SECRET_COLLECTION_DEFAULT,
                                                       "Kulisso live session", c.constData(), nullptr, &fehler,
                                                       "kulisso", "live-sitzung", nullptr);
        if (fehler) g_error_free(fehler);
        return ok;
    }
    std::optional<QString> lesen() override {
        GError* fehler = nullptr;
        gchar* p = secret_password_lookup_sync(sitzungsSchema(), nullptr, &fehler, "kulisso", "live-sitzung", nullptr);
        if (fehler) g_error_free(fehler);
        if (!p) return std::nullopt;
        const QString code = QString::fromUtf8(p);
        secret_password_free(p);
        return code;
    }
    void entfernen() override {
        GError* fehler = nullptr;
        secret_password_clear_sync(sitzungsSchema(), nullptr, &fehler, "kulisso", "live-sitzung", nullptr);
        if (fehler) g_error_free(fehler);
    }
};

}  // namespace

std::shared_ptr<CodeAblage> secretServiceAblage() { return std::make_shared<SecretServiceAblage>(); }

}  // namespace kulisso
