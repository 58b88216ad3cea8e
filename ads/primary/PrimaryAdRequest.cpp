/*
 * Builds the ad request, with a content rating limit of G.
 */
#include "ads/primary/PrimaryAdRequest.h"

Platform::AdRequest NewPrimaryAdRequest()
{
    Platform::AdRequest request;
    request.extras.emplace("max_ad_content_rating", "G");
    return request;
}
