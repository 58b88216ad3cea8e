#pragma once
// The hidden advertising diagnostics panel. For now it holds the primary rewarded
// controller's trace: "rq, " at each request, then one short code per event.

#include <string>

class AdmobTestPanel {
public:
    static std::string text;
};
