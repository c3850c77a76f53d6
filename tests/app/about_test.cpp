// The About box: the file versions of the program and of the engine
// library, read once when the box is created; its look in both languages;
// the OK button and the link to the maker's web address.
//
// This test program carries the program's version resource, so the box
// reads the program line from the running test as it does from the program.
#include "AppFixture.h"

#include "VersionRecord.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using apptest::AppTest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramLine = "version 1.5.0.70";
constexpr const char* kLibraryLine = "libvapcore.so.1  version 1.5.0.19";
constexpr const char* kLibraryPlaceholder = "libvapcore.so.1  version xxx";

// Receives the addresses the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

std::vector<ui::TLabel*> labelsOf(TAboutBox* box) { return {box->Lt1, box->Lt2, box->Lcp1, box->Lcp2, box->Lurl}; }

// What the box looks like while it is on screen.
struct BoxLook {
    bool visible = false;
    std::string caption;
    std::string fontName;
    int charset = -1;
    std::vector<std::string> labelFaces;
    std::vector<int> labelSizes;
    std::vector<int> labelHeights;
    bool titleBold = false;
    bool versionBold = false;
    bool linkUnderlined = false;
    std::string programLine;
    std::string libraryLine;

    bool operator==(const BoxLook&) const = default;
};

BoxLook lookOf(TAboutBox* box)
{
    BoxLook look;
    look.visible = box->Visible();
    look.caption = box->Caption();
    look.fontName = box->Font()->Name();
    look.charset = box->Font()->Charset();
    for (ui::TLabel* label : labelsOf(box)) {
        look.labelFaces.push_back(label->Font()->Name());
        look.labelSizes.push_back(label->Font()->Size());
        look.labelHeights.push_back(label->Font()->Height());
    }
    look.titleBold = box->Lt1->Font()->Bold();
    look.versionBold = box->Lt2->Font()->Bold();
    look.linkUnderlined = box->Lurl->Font()->Underline();
    look.programLine = box->Lt2->Caption();
    look.libraryLine = box->Lcp1->Caption();
    return look;
}

void PrintTo(const BoxLook& look, std::ostream* out)
{
    *out << (look.visible ? "shown" : "hidden") << " \"" << look.caption << "\" " << look.fontName << "/"
         << look.charset << " sizes";
    for (int size : look.labelSizes)
        *out << " " << size;
    *out << " \"" << look.programLine << "\" \"" << look.libraryLine << "\"";
}

} // namespace

class AboutBoxTest : public AppTest {
protected:
    // Chooses the popup menu's About item, runs `whileShown` once the box
    // is on screen, then presses OK. Returns when the box has closed, as
    // the window's handler does.
    void ChooseAbout(const std::function<void()>& whileShown)
    {
        TAboutBox* box = AboutBox;
        bool ran = false;
        QTimer::singleShot(0, box->Widget(), [&] {
            ran = true;
            whileShown();
            QTest::mouseClick(box->B_Ok->Widget(), Qt::LeftButton);
        });
        // Should the box not close, end its wait rather than hang the test.
        QTimer::singleShot(10000, box->Widget(), [box] {
            if (!box->Visible())
                return;
            ADD_FAILURE() << "the About box did not close";
            box->SetModalResult(ui::mrCancel);
        });
        form->About->Click();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(box->Visible());
    }

    BoxLook LookWhileShown()
    {
        BoxLook look;
        ChooseAbout([&] { look = lookOf(AboutBox); });
        return look;
    }
};

TEST_F(AboutBoxTest, ShowsTheFileVersionsOfTheProgramAndTheEngineLibrary)
{
    StartWindow({"/JPN"});
    // Read when the box was created, before it was ever shown.
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(AboutBox->Lt2->Caption(), kProgramLine);
    EXPECT_EQ(AboutBox->Lcp1->Caption(), kLibraryLine);
    EXPECT_EQ(AboutBox->Lt1->Caption(), "Hygrel for WindowsR");
    EXPECT_EQ(AboutBox->Lcp2->Caption(), kMakerNotice);

    const BoxLook shown = LookWhileShown();
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.programLine, kProgramLine);
    EXPECT_EQ(shown.libraryLine, kLibraryLine);
}

TEST_F(AboutBoxTest, OkClosesTheModalBoxWithResultOkAndTheTitleBarWithCancel)
{
    StartWindow({"/JPN"});
    TAboutBox* box = AboutBox;
    EXPECT_EQ(box->ClientWidth(), 260);
    EXPECT_EQ(box->ClientHeight(), 119);
    EXPECT_EQ(box->Position(), ui::poScreenCenter);
    EXPECT_EQ(box->B_Ok->Caption(), "OK");
    EXPECT_EQ(box->B_Ok->ModalResult(), ui::mrOk);
    EXPECT_EQ(box->B_Ok->ModalResult(), 1);
    EXPECT_EQ(box->B_Ok->TabOrder(), 0);
    EXPECT_TRUE(box->LogoImage->HasPicture());
    for (ui::TLabel* label : labelsOf(box)) {
        SCOPED_TRACE(label->Name());
        EXPECT_EQ(label->Left(), 0);
        EXPECT_EQ(label->Width(), 260);
    }

    struct Closing {
        const char* how;
        std::function<void()> close;
        ui::TModalResult result;
    } closings[] = {
        {"OK button", [box] { QTest::mouseClick(box->B_Ok->Widget(), Qt::LeftButton); }, ui::mrOk},
        {"title bar", [box] { box->Widget()->close(); }, ui::mrCancel},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        // Centred on the pretended 1024 x 768 screen. The window's frame is
        // known only once it has been on screen, so the first showing may
        // be off by the frame's width.
        bool shownCentred = false;
        QTimer::singleShot(0, box->Widget(), [&] {
            const int frameWidth = box->Width() - box->ClientWidth();
            const int frameHeight = box->Height() - box->ClientHeight();
            shownCentred = box->Visible() && std::abs(box->Left() - (1024 - box->Width()) / 2) <= frameWidth &&
                           std::abs(box->Top() - (768 - box->Height()) / 2) <= frameHeight;
            c.close();
        });
        EXPECT_EQ(box->ShowModal(), c.result);
        EXPECT_TRUE(shownCentred);
        EXPECT_FALSE(box->Visible());
        // The main window is not closed along with the box.
        EXPECT_EQ(Form1, form);
    }
}

// AboutClick switches the box to English once the program runs in English,
// and does the same at every opening; in Japanese the layout stays as it is.
struct LookCase {
    const char* language;
    const char* caption;
    const char* fontName;
    int charset;
    std::vector<int> labelSizes; // Lt1, Lt2, Lcp1, Lcp2, Lurl, in points
    std::vector<int> labelHeights;
};

void PrintTo(const LookCase& c, std::ostream* out) { *out << c.language; }

class AboutLook : public AboutBoxTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AboutLook, IsTheSameAtEveryOpening)
{
    const LookCase& c = GetParam();
    StartWindow({c.language});
    const BoxLook first = LookWhileShown();
    const BoxLook second = LookWhileShown();
    EXPECT_EQ(first, second);

    EXPECT_TRUE(first.visible);
    EXPECT_EQ(first.caption, c.caption);
    EXPECT_EQ(first.fontName, c.fontName);
    EXPECT_EQ(first.charset, c.charset);
    EXPECT_EQ(first.labelSizes, c.labelSizes);
    EXPECT_EQ(first.labelHeights, c.labelHeights);
    // The labels keep their own faces and styles in both languages.
    const std::vector<std::string> faces{"Tahoma", "Tahoma", "Tahoma", "Times New Roman", "Tahoma"};
    EXPECT_EQ(first.labelFaces, faces);
    EXPECT_TRUE(first.titleBold);
    EXPECT_TRUE(first.versionBold);
    EXPECT_TRUE(first.linkUnderlined);
    EXPECT_EQ(first.programLine, kProgramLine);
    EXPECT_EQ(first.libraryLine, kLibraryLine);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, AboutLook,
    ::testing::Values(LookCase{"/ENG", "Version information", "Microsoft Sans Serif", ui::ANSI_CHARSET,
                               {9, 8, 8, 8, 8}, {-12, -11, -11, -11, -11}},
                      LookCase{"/JPN", "バージョン情報", "Tahoma", ui::SHIFTJIS_CHARSET,
                               {10, 9, 9, 8, 9}, {-13, -12, -12, -11, -12}}),
    [](const auto& info) { return std::string(info.param.language + 1); });

TEST_F(AboutBoxTest, TheLinkOpensTheAddressItShowsAndTheBoxStaysOpen)
{
    StartWindow({"/ENG"});
    const QUrl address(QString::fromStdString(AboutBox->Lurl->Caption()));
    ASSERT_TRUE(address.isValid());
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(address.scheme(), &desktop, "open");

    bool openAfterClick = false;
    std::size_t openedWhileShown = 0;
    ChooseAbout([&] {
        QTest::mouseClick(AboutBox->Lurl->Widget(), Qt::LeftButton);
        openedWhileShown = desktop.opened.size();
        openAfterClick = AboutBox->Visible() && AboutBox->ModalResult() == ui::mrNone;
    });
    QDesktopServices::unsetUrlHandler(address.scheme());

    EXPECT_EQ(openedWhileShown, 1u);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], address);
    EXPECT_TRUE(openAfterClick);
    EXPECT_EQ(AboutBox->ModalResult(), ui::mrOk);
}

// --- Reading once ---------------------------------------------------------
//
// The lines are read from the files beside the program, and the build's own
// library must stay as it is. So a copy of this test program runs as a child
// process from a folder of its own, beside a copy of the library, and there
// replaces the library by a file without a version resource.

namespace {

// Set in the child's environment: the file that replaces the library.
constexpr const char* kReplacementVariable = "HYGREL_TEST_ABOUT_REPLACEMENT";

class ReadOnceInCopy : public AboutBoxTest {
public:
    void TestBody() override
    {
        const fs::path replacement = std::getenv(kReplacementVariable);
        const fs::path library = replacement.parent_path() / kEngineFileName;
        StartWindow({"/JPN"});
        ASSERT_EQ(AboutBox->Lt2->Caption(), kProgramLine);
        ASSERT_EQ(AboutBox->Lcp1->Caption(), kLibraryLine);

        // The library is replaced by a file without a version resource:
        // the box shows what it read when it was created.
        fs::rename(replacement, library);
        EXPECT_EQ(LookWhileShown().libraryLine, kLibraryLine);
        // A box created now reads the new file and keeps its placeholder;
        // the program line is read on its own and is still there.
        TAboutBox* later = nullptr;
        ui::Application->CreateForm(later);
        EXPECT_EQ(later->Lcp1->Caption(), kLibraryPlaceholder);
        EXPECT_EQ(later->Lt2->Caption(), kProgramLine);

        // The library removed altogether.
        fs::remove(library);
        EXPECT_EQ(LookWhileShown().libraryLine, kLibraryLine);
        EXPECT_EQ(AboutBox->Lt2->Caption(), kProgramLine);
    }
};

// Registered only in the child, which runs nothing else.
[[maybe_unused]] const bool readOnceRegistered = [] {
    if (std::getenv(kReplacementVariable) == nullptr)
        return false;
    ::testing::RegisterTest("AboutBoxCopy", "LinesStayAsReadWhenTheLibraryChanges", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> AboutBoxTest* { return new ReadOnceInCopy; });
    return true;
}();

QString runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                int* exitCode)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        *exitCode = -1;
    } else {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

TEST_F(AboutBoxTest, VersionLinesAreReadOnceWhenTheBoxIsCreated)
{
    const std::string objcopy = HYGREL_OBJCOPY;
    if (objcopy.empty())
        GTEST_SKIP() << "no objcopy to make a library without a version resource";

    std::string pattern = (fs::temp_directory_path() / "hygrel-about-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};

    const fs::path self = QCoreApplication::applicationFilePath().toStdString();
    const fs::path program = dir / self.filename();
    const fs::path library = dir / kEngineFileName;
    const fs::path unversioned = dir / "unversioned.so";
    fs::copy_file(self, program);
    fs::copy_file(self.parent_path() / kEngineFileName, library);

    int status = 0;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString stripped = runTool(QString::fromStdString(objcopy),
                                     {"--remove-section=" HYGREL_VERSION_SECTION_NAME,
                                      QString::fromStdString(library.string()),
                                      QString::fromStdString(unversioned.string())},
                                     environment, &status);
    ASSERT_EQ(status, 0) << stripped.toStdString();
    VersionRecord record{};
    ASSERT_TRUE(ReadVersionRecord(record, library.c_str()));
    ASSERT_STREQ(record.FileVersion, "1.5.0.19");
    ASSERT_FALSE(ReadVersionRecord(record, unversioned.c_str())) << "the copy still has a version resource";

    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(kReplacementVariable, QString::fromStdString(unversioned.string()));
    const QString output = runTool(QString::fromStdString(program.string()), {"--gtest_filter=AboutBoxCopy.*"},
                                   childEnvironment, &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

#include "about_test.moc"
