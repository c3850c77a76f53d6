/*
 * Builds the About box from its layout and fills two version lines from the file-version records
 * of the running program and of the engine library.
 */
#include "Hygrelabout.h"

#include "VersionRecord.h"
#include "ui/WinApi.h"

using namespace ui;

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner)
{
    Publish("LurlClick", &TAboutBox::LurlClick);
    LoadLayout("Hygrelabout");
    Lt1 = Component<TLabel>("Lt1");
    Lt2 = Component<TLabel>("Lt2");
    Lcp1 = Component<TLabel>("Lcp1");
    Lcp2 = Component<TLabel>("Lcp2");
    Lurl = Component<TLabel>("Lurl");
    LogoImage = Component<TImage>("LogoImage");
    B_Ok = Component<TButton>("B_Ok");

    VersionRecord record;
    const String program = Application->ExeName();
    // A line whose record cannot be read keeps the caption the layout gave it. The same record
    // object is reused for both reads.
    if (ReadVersionRecord(record, program.c_str()))
        Lt2->SetCaption(String("version ") + record.FileVersion);
    if (ReadVersionRecord(record, kEngineFileName))
        Lcp1->SetCaption(String(kEngineFileName) + "  version " + record.FileVersion);
}

// Opens the address the link shows; the box stays open whatever happens.
void TAboutBox::LurlClick(TObject*)
{
    const String address = Lurl->Caption();
    // The label's caption is passed as the target as it stands, so it must hold the whole address.
    ShellExecuteA(Handle(), "open", address.c_str(), nullptr, nullptr, SW_SHOW);
}
