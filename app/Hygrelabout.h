// The About box: the product, the program's and the engine library's file
// versions, the maker's notice and web address.
#pragma once

#include "ui/Forms.h"

// The engine library's file, whose version the box shows.
inline constexpr const char* kEngineFileName = "libvapcore.so.1";

class TAboutBox : public vcl::TForm {
public:
    vcl::TLabel* Lt1;
    vcl::TLabel* Lt2;
    vcl::TLabel* Lcp1;
    vcl::TLabel* Lcp2;
    vcl::TLabel* Lurl;
    vcl::TImage* LogoImage;
    vcl::TButton* B_Ok;

    // Reads both version lines now, once.
    explicit TAboutBox(vcl::TComponent* Owner);
    void LurlClick(vcl::TObject* Sender);
};

extern TAboutBox* AboutBox;
