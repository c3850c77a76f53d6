// The About box: the product, the program's and the engine library's file
// versions, the maker's notice and web address.
#pragma once

#include "ui/Forms.h"

// The engine library's file, whose version the box shows.
#ifdef _WIN32
inline constexpr const char* kEngineFileName = "Vapcore.dll";
#else
inline constexpr const char* kEngineFileName = "libvapcore.so.1";
#endif

class TAboutBox : public ui::TForm {
public:
    ui::TLabel* Lt1;
    ui::TLabel* Lt2;
    ui::TLabel* Lcp1;
    ui::TLabel* Lcp2;
    ui::TLabel* Lurl;
    ui::TImage* LogoImage;
    ui::TButton* B_Ok;

    // Reads both version lines now, once.
    explicit TAboutBox(ui::TComponent* Owner);
    void LurlClick(ui::TObject* Sender);
};

extern TAboutBox* AboutBox;
