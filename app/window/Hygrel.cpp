// The program entry: the application object, the main window, the About
// box and the message loop, inside one guard that shows what escapes.
#include "Hygrelabout.h"
#include "Main.h"

using namespace ui;

int main(int argc, char** argv)
{
    try {
        Application->Initialize(argc, argv);
        Application->SetTitle("Hygrel ver.1.10");
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
