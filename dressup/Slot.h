#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace Tovi::SlotDecorator {

// The body and scene places an item can occupy. NUM_OF is the size of the slot table.
enum class Slot : int32_t {
    Hat, Hair, EarRings, Glasses, NoseRing, Necklace, TShirt, Shirt, Jacket, Scarf,
    Belt, Pants, Stockings, Shoes, Knees, Gloves, RingLeft, RingRight, ShoulderLeft, ShoulderRight,
    HandLeft, HandRight, FloorLeft, FloorRight, FloorBehind, ExtraModalAccessory, BackgroundPicture, BgExtraTopLeft, BgExtraTop, BgExtraTopRight,
    BgExtraLeft, BgExtraCenter, BgExtraRight, BgExtraBottomLeft, BgExtraBottom, BgExtraBottomRight, Skin, Eyes, Irises, Lashes,
    Eyebrows, Cheeks, Lips, FaceExtra1, FaceExtra2, FaceExtra3, FaceExtra4, FaceExtra5, FaceExtra6, FaceExtra7,
    FaceExtra8, Coat, Skirt, Socks, Eyeshades, BraceletLeft, BraceletRight, Underwear, Hijab,
    NUM_OF
};

constexpr size_t SlotCount = size_t(Slot::NUM_OF);

// Names of the 59 slots; NUM_OF is not a slot and has no name here.
std::span<const std::string_view> SlotNames();

} // namespace Tovi::SlotDecorator

namespace Platform {
template <class E>
struct EnumDescription;
template <>
struct EnumDescription<Tovi::SlotDecorator::Slot> {
    static constexpr const char* name = "Slot";
    static std::span<const std::string_view> Names() { return Tovi::SlotDecorator::SlotNames(); }
};
} // namespace Platform
