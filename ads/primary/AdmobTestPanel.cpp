#include "ads/primary/AdmobTestPanel.h"

std::string AdmobTestPanel::text = "no text";
