#include "looks/ShareCode.h"

#include <cstdint>
#include <vector>

namespace Tovi::Looks {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kCheckChars = 2;

int ValueOf(char c)
{
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

// An unsigned number of any size, in 32-bit limbs from the lowest; enough for codes.
class BigNumber {
public:
    void MulAdd(uint32_t factor, uint32_t add)
    {
        uint64_t carry = add;
        for (uint32_t& limb : limbs_) {
            uint64_t v = uint64_t(limb) * factor + carry;
            limb = uint32_t(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(uint32_t(carry));
    }
    uint32_t DivMod(uint32_t divisor)
    {
        uint64_t rest = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            uint64_t v = (rest << 32) | limbs_[i];
            limbs_[i] = uint32_t(v / divisor);
            rest = v % divisor;
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
        return uint32_t(rest);
    }
    bool IsZero() const { return limbs_.empty(); }
    friend bool operator<(const BigNumber& a, const BigNumber& b)
    {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
        for (size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i];
        return false;
    }

private:
    std::vector<uint32_t> limbs_; // no leading zero limbs
};

// Per slot: the items whose first slot it is, and where each one's values start.
struct SlotDigit {
    Slot slot = Slot::NUM_OF;
    std::vector<int> items;
    std::vector<uint32_t> first; // value of items[k] in its own colours
    uint32_t radix = 0;          // every item's colours, and one for none where a slot may be empty
};

// The digits from the lowest: first the slots that are always filled, then the others in
// slot order, so that a look without the rarer slots makes a shorter number.
std::vector<SlotDigit> Digits(const Catalogue& catalogue)
{
    std::vector<size_t> order;
    for (size_t s = 0; s < SlotDecorator::SlotCount; ++s)
        if (catalogue.SlotCantBeEmpty(Slot(s))) order.push_back(s);
    for (size_t s = 0; s < SlotDecorator::SlotCount; ++s)
        if (!catalogue.SlotCantBeEmpty(Slot(s))) order.push_back(s);
    std::vector<size_t> position(SlotDecorator::SlotCount);
    for (size_t k = 0; k < order.size(); ++k) position[order[k]] = k;

    std::vector<SlotDigit> digits(SlotDecorator::SlotCount);
    // A slot that can't be empty needs no value for none (0 is its first item), unless an
    // item that starts elsewhere can cover it, as a hijab covers the hair.
    std::vector<bool> coveredFromElsewhere(SlotDecorator::SlotCount, false);
    for (const CatalogueItem& item : catalogue.items)
        for (size_t k = 1; k < item.slots.size(); ++k)
            if (size_t(item.slots[k]) < coveredFromElsewhere.size()) coveredFromElsewhere[size_t(item.slots[k])] = true;
    for (size_t k = 0; k < order.size(); ++k)
        digits[k].radix = catalogue.SlotCantBeEmpty(Slot(order[k])) && !coveredFromElsewhere[order[k]] ? 0 : 1;
    for (size_t i = 0; i < catalogue.items.size(); ++i) {
        const CatalogueItem& item = catalogue.items[i];
        if (item.slots.empty() || size_t(item.slots[0]) >= digits.size()) continue;
        SlotDigit& d = digits[position[size_t(item.slots[0])]];
        d.slot = item.slots[0];
        d.items.push_back(int(i));
        d.first.push_back(d.radix);
        d.radix += uint32_t(1 + std::max(0, item.swatches));
    }
    for (SlotDigit& d : digits) d.radix = std::max(d.radix, 1u); // a slot nothing starts at
    return digits;
}

size_t PayloadChars(const std::vector<SlotDigit>& digits)
{
    // Payloads are below the product of the radices; its digits are always enough.
    BigNumber top;
    top.MulAdd(1, 1);
    for (const SlotDigit& d : digits) top.MulAdd(d.radix, 0);
    size_t chars = 0;
    while (!top.IsZero()) {
        top.DivMod(32);
        ++chars;
    }
    return chars;
}

// Multiplication in GF(32), modulo x^5 + x^2 + 1.
uint32_t GfMul(uint32_t a, uint32_t b)
{
    uint32_t product = 0;
    for (; b; b >>= 1) {
        if (b & 1) product ^= a;
        a <<= 1;
        if (a & 32) a ^= 0x25;
    }
    return product;
}

// Two check characters: the sums of the characters times a^i and a^2i in GF(32), over two
// characters of the catalogue's fingerprint and then the code. Any one or two wrong characters
// (two neighbours swapped among them) change the sums, for codes shorter than 29 characters;
// so does any other catalogue whose fingerprint differs in those ten bits.
std::string CheckChars(uint32_t fingerprint, std::string_view text)
{
    std::string checked{kAlphabet[fingerprint & 31], kAlphabet[(fingerprint >> 5) & 31]};
    checked += text;
    uint32_t s1 = 0, s2 = 0, power = 1;
    for (char c : checked) {
        uint32_t v = uint32_t(ValueOf(c));
        s1 ^= GfMul(v, power);
        s2 ^= GfMul(v, GfMul(power, power));
        power = GfMul(power, 2);
    }
    return {kAlphabet[s1], kAlphabet[s2]};
}

} // namespace

uint32_t ShareCode::Fingerprint(const Catalogue& catalogue)
{
    // FNV-1a; the ten bits the check uses are folded from all 32.
    uint32_t hash = 2166136261u;
    auto add = [&](uint32_t byte) {
        hash ^= byte & 0xff;
        hash *= 16777619u;
    };
    auto addNumber = [&](int n) {
        for (int shift = 0; shift < 32; shift += 8) add(uint32_t(n) >> shift);
    };
    for (const CatalogueItem& item : catalogue.items) {
        for (char c : item.id) add(uint32_t(static_cast<unsigned char>(c)));
        add(0);
        addNumber(int(item.slots.size()));
        for (Slot slot : item.slots) addNumber(int(slot));
        addNumber(item.swatches);
    }
    addNumber(-1);
    for (Slot slot : catalogue.slotsThatCantBeEmpty) addNumber(int(slot));
    return hash ^ (hash >> 10) ^ (hash >> 20) ^ (hash >> 30);
}

char ShareCode::Canonical(char c)
{
    int v = ValueOf(c);
    return v < 0 ? '\0' : kAlphabet[size_t(v)];
}

size_t ShareCode::MaxLength(const Catalogue& catalogue) { return 1 + PayloadChars(Digits(catalogue)) + kCheckChars; }

std::string ShareCode::Encode(const Catalogue& catalogue, const Look& look) { return Encoder(catalogue).Encode(look); }

ShareCode::Encoder::Encoder(const Catalogue& catalogue) : fingerprint_(Fingerprint(catalogue))
{
    std::vector<SlotDigit> digits = Digits(catalogue);
    std::vector<Place> byItem(catalogue.items.size(), Place{NoDigit, 0, 0});
    radices_.reserve(digits.size());
    for (size_t at = 0; at < digits.size(); ++at) {
        radices_.push_back(digits[at].radix);
        for (size_t k = 0; k < digits[at].items.size(); ++k) {
            const size_t item = size_t(digits[at].items[k]);
            byItem[item] = {at, digits[at].first[k], catalogue.items[item].swatches};
        }
    }
    // An id is the first item of that id, as Catalogue::Find has it; one without a slot has no digit.
    places_.reserve(byItem.size());
    for (size_t i = 0; i < byItem.size(); ++i) places_.try_emplace(catalogue.items[i].id, byItem[i]);
}

std::string ShareCode::Encoder::Encode(const Look& look) const
{
    std::vector<uint32_t> values(radices_.size(), 0);
    for (const LookItem& worn : look.items) {
        auto found = places_.find(worn.id);
        if (found == places_.end() || found->second.digit == NoDigit) continue;
        const Place& place = found->second;
        int colour = worn.colour >= 0 && worn.colour <= place.swatches ? worn.colour : 0;
        values[place.digit] = place.first + uint32_t(colour);
    }
    // Horner from the highest digit.
    BigNumber payload;
    for (size_t at = radices_.size(); at-- > 0;) payload.MulAdd(radices_[at], values[at]);
    std::string chars;
    while (!payload.IsZero()) chars.insert(chars.begin(), kAlphabet[payload.DivMod(32)]);
    std::string code(1, kAlphabet[Version]);
    code += chars;
    return code + CheckChars(fingerprint_, code);
}

namespace {

ShareDecodeResult Failed(const char* term, const char* english, std::vector<std::string> arguments = {})
{
    ShareDecodeResult result;
    result.errorTerm = term;
    result.errorEnglish = english;
    result.error = english;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Built by appending: GCC warns falsely about "{" + text.
        std::string mark(1, '{');
        mark += std::to_string(i);
        mark += '}';
        if (size_t at = result.error.find(mark); at != std::string::npos) result.error.replace(at, mark.size(), arguments[i]);
    }
    result.errorArguments = std::move(arguments);
    return result;
}

} // namespace

ShareDecodeResult ShareCode::Decode(const Catalogue& catalogue, std::string_view text)
{
    std::string code;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
        int v = ValueOf(c);
        if (v < 0) {
            if (c > ' ' && c < 127)
                return Failed("ShareCodeBadCharacter", "The share code has a character codes never use: '{0}'.", {std::string(1, c)});
            return Failed("ShareCodeBadByte", "The share code has a character codes never use.");
        }
        code += kAlphabet[size_t(v)];
        if (code.size() > 64) return Failed("ShareCodeTooLong", "That is too long for a share code.");
    }
    if (code.empty()) return Failed("ShareCodeEmpty", "There is no share code to read.");
    int version = ValueOf(code[0]);
    if (version != Version)
        return Failed("ShareCodeVersion", "This share code is of version {0}; this game reads version {1} codes.",
                      {std::to_string(version), std::to_string(Version)});
    std::vector<SlotDigit> digits = Digits(catalogue);
    if (code.size() < 1 + kCheckChars)
        return Failed("ShareCodeTooShort", "The share code is too short: it has {0} characters.", {std::to_string(code.size())});
    std::string_view body(code.data(), code.size() - kCheckChars);
    if (CheckChars(Fingerprint(catalogue), body) != std::string_view(code).substr(body.size()))
        return Failed("ShareCodeCheck",
                      "The share code does not check out: a character is wrong or missing, or it was made with an older "
                      "catalogue of clothes.");
    ShareDecodeResult result;
    BigNumber payload, limit;
    for (char c : body.substr(1)) payload.MulAdd(32, uint32_t(ValueOf(c)));
    limit.MulAdd(1, 1);
    for (const SlotDigit& d : digits) limit.MulAdd(d.radix, 0);
    if (!(payload < limit)) return Failed("ShareCodeUnknownItems", "The share code names items this game does not have.");
    for (const SlotDigit& d : digits) {
        uint32_t value = payload.DivMod(d.radix);
        if (value == 0 && (d.items.empty() || d.first[0] != 0)) continue; // none
        for (size_t k = d.items.size(); k-- > 0;)
            if (value >= d.first[k]) {
                result.look.Add({catalogue.items[size_t(d.items[k])].id, int(value - d.first[k])});
                break;
            }
    }
    return result;
}

} // namespace Tovi::Looks
