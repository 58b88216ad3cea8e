#pragma once
// The localization package: the text of a term in the player's language. The current language
// can change while the game runs; texts that show a term follow it at once.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/FieldTraits.h"

namespace Platform {

class Localization {
public:
    virtual ~Localization() = default;

    // The term's text in the current language. A term the language lacks gives the English
    // text (and one warning per term); a term no language has gives the term itself.
    virtual std::string GetTranslation(std::string_view term) = 0;
    // A language code such as "en" or "es".
    virtual const std::string& CurrentLanguage() const = 0;
    // False, and nothing changes, when there are no terms for `code`.
    virtual bool SetCurrentLanguage(std::string_view code) = 0;
    // The languages there are terms for, English first.
    virtual std::vector<std::string> Languages() const = 0;
    // A language's own name for itself ("Español"), for a language choice.
    virtual std::string LanguageName(std::string_view code) const = 0;
    // The language the device is set to, as a code; the game follows it until the player
    // chooses another.
    virtual std::string DeviceLanguage() const = 0;

    // Raised after the current language changed.
    Event<> onLanguageChanged;
};

// A language code packed into an integer, for the settings store, and back: up to four
// lower-case letters, a byte each, the first the highest ("es" = 'e' * 256 + 's'). 0 and ""
// for what is no code.
int PackLanguageCode(std::string_view code);
std::string UnpackLanguageCode(int packed);

// A localised-text reference: the term a field shows, read in whatever language is current.
struct LocalizedString {
    std::string mTerm;
    std::string ToString(Localization* localization) const
    {
        return localization ? localization->GetTranslation(mTerm) : mTerm;
    }
};

// In a scene file and the state dump a reference is its term.
template <>
struct FieldTraits<LocalizedString> : ValueTraitsBase<LocalizedString> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string TypeName() { return "LocalizedString"; }
    static size_t Count(const LocalizedString& v) { return v.mTerm.size(); }
    static bool IsSet(const LocalizedString& v) { return !v.mTerm.empty(); }
    static std::string Load(LocalizedString& v, const Json& j, LoadContext& context)
    {
        return FieldTraits<std::string>::Load(v.mTerm, j, context);
    }
    static Json Dump(const LocalizedString& v, const DumpContext&) { return v.mTerm; }
};

} // namespace Platform
