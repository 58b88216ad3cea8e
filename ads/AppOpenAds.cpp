/*
 * Builds the description of a component that has no fields or operations.
 */
#include "ads/AppOpenAds.h"

#include "platform/runtime/FieldTraits.h"

using namespace Platform;

const ClassDescription& AppOpenAds::Description()
{
    static const ClassDescription d{ClassBuilder<AppOpenAds, Behaviour>("AppOpenAds")};
    return d;
}
