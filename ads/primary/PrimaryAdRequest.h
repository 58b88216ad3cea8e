#pragma once
// Every request to the primary network asks for advertisements rated for all ages: the game
// is played by children.

#include "platform/sdk/PrimaryAdsSdk.h"

Platform::AdRequest NewPrimaryAdRequest();
