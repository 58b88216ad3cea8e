#pragma once
// Field markers of checked components. They are flags on a field's description:
//   .Field("iconSprite", &EquippableItem::iconSprite, CanBeNull)
// CanBeAddedInRuntime marks a class instead: ClassBuilder::MarkCanBeAddedInRuntime().

#include "platform/runtime/ClassDescription.h"

namespace Tovi {

using Platform::AutoLink;
using Platform::CanBeEmpty;
using Platform::CanBeNegative;
using Platform::CanBeNull;
using Platform::CanBeZero;
using Platform::CanHaveNullElements;

} // namespace Tovi
