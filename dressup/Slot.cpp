/*
 * Holds the slot names in the numeric order of Slot, so that a slot's value is its index: Hat is 0
 * and Hijab is 58.
 */
#include "dressup/Slot.h"

#include <array>

namespace Tovi::SlotDecorator {

std::span<const std::string_view> SlotNames()
{
    // Sized by the enum: a surplus name fails to compile, but a forgotten one leaves an empty name
    // at the end and a swapped pair goes unnoticed.
    static constexpr std::array<std::string_view, SlotCount> names{
        "Hat", "Hair", "EarRings", "Glasses", "NoseRing", "Necklace", "TShirt", "Shirt", "Jacket", "Scarf",
        "Belt", "Pants", "Stockings", "Shoes", "Knees", "Gloves", "RingLeft", "RingRight", "ShoulderLeft", "ShoulderRight",
        "HandLeft", "HandRight", "FloorLeft", "FloorRight", "FloorBehind", "ExtraModalAccessory", "BackgroundPicture",
        "BgExtraTopLeft", "BgExtraTop", "BgExtraTopRight", "BgExtraLeft", "BgExtraCenter", "BgExtraRight",
        "BgExtraBottomLeft", "BgExtraBottom", "BgExtraBottomRight", "Skin", "Eyes", "Irises", "Lashes",
        "Eyebrows", "Cheeks", "Lips", "FaceExtra1", "FaceExtra2", "FaceExtra3", "FaceExtra4", "FaceExtra5",
        "FaceExtra6", "FaceExtra7", "FaceExtra8", "Coat", "Skirt", "Socks", "Eyeshades", "BraceletLeft",
        "BraceletRight", "Underwear", "Hijab"};
    return names;
}

} // namespace Tovi::SlotDecorator
