// The windows' form layouts, read from their files in resources/ (which
// form_resources_test shows the program embeds byte for byte): they read,
// and they hold the components, texts, geometry and event bindings the
// windows' code relies on.
#include "FormLayout.h"
#include "FormResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using ui::FormObject;
using ui::FormValue;

// The text of resources/<name>.form.
std::string FormFileText(const std::string& name)
{
    // The path joins the resources directory fixed at build time with "<name>.form". Binary mode
    // keeps the bytes as stored, so line endings and the multibyte captions reach the parser
    // unchanged.
    const std::string path = std::string(HYGREL_RESOURCES_DIR) + "/" + name + ".form";
    std::ifstream in(path, std::ios::binary);
    // A missing file records a failure here but does not stop the test. The stream then yields an
    // empty string, which Load reports again with the form's name.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    // Reading through istreambuf_iterator takes the whole file, whitespace included, into one
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads resources/<name>.form and parses it into a FormObject tree. A failed read or parse is
// reported with the form's name and the parser's error, but the root is still returned, so the
// caller's checks run and report their own differences.
FormObject Load(const char* name)
{
    FormObject root;
    std::string error;
    const std::string text = FormFileText(name);
    // An empty text is reported on its own, so a missing file reads differently from a malformed
    // one.
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_TRUE(ui::ParseFormLayout(text, root, error)) << name << ": " << error;
    return root;
}

// Returns the named property's integer. An absent or non-integer property adds a failure and gives
// -999999, which matches none of the expected geometry, font heights or tab orders, so the
// comparison that follows fails too instead of passing by chance.
long long Int(const FormObject& o, const char* property)
{
    const FormValue* v = o.find(property);
    if (v == nullptr || v->kind != FormValue::Kind::Integer) {
        ADD_FAILURE() << o.name << "." << property << " is not an integer";
        return -999999;
    }
    return v->integer;
}

// The text of an identifier or string property, "<missing>" when absent.
std::string Text(const FormObject& o, const char* property)
{
    // An absent property maps to "<missing>", which the menu test expects for items without a Hint
    // or Checked. A property of any kind that is present gives its text member.
    const FormValue* v = o.find(property);
    return v == nullptr ? "<missing>" : v->text;
}

// Gives the members of a set property such as Anchors or BorderIcons, in file order. An absent
// property both fails and yields an empty list, so the footer's empty-anchors check passes only
// when the file holds an empty set.
std::vector<std::string> Items(const FormObject& o, const char* property)
{
    const FormValue* v = o.find(property);
    EXPECT_TRUE(v != nullptr && v->kind == FormValue::Kind::Set) << o.name << "." << property;
    return v == nullptr ? std::vector<std::string>{} : v->items;
}

// Looks a component up by name through findObject. When none is found, a failure is recorded and a
// reference to one static default FormObject is returned, so callers can keep reading properties
// without a null check; the static outlives every caller, so the reference never dangles.
const FormObject& Child(const FormObject& root, const char* name)
{
    const FormObject* o = root.findObject(name);
    if (o == nullptr) {
        ADD_FAILURE() << "no component " << name;
        static const FormObject none;
        return none;
    }
    return *o;
}

// Gives the objects' names in order, so a form's direct children can be compared as one list.
std::vector<std::string> Names(const std::vector<FormObject>& objects)
{
    std::vector<std::string> names;
    for (const FormObject& o : objects)
        names.push_back(o.name);
    return names;
}

// Every event property in the tree as "Component.OnEvent=Handler".
void CollectEvents(const FormObject& o, std::set<std::string>& events)
{
    // An event property is any whose name starts with "On", since rfind at position 0 is a prefix
    // test. Its text is the handler name, and the recursion reaches nested components such as the
    // menu items under PopupMenu1.
    for (const auto& [property, value] : o.properties)
        if (property.rfind("On", 0) == 0)
            events.insert(o.name + "." + property + "=" + value.text);
    for (const FormObject& child : o.children)
        CollectEvents(child, events);
}

// One expected component: name, class, Left/Top/Width/Height, and a text that is checked only when
// it is not null.
struct Geometry {
    const char* name;
    const char* className;
    int left, top, width, height;
    const char* text;  // Caption of a label, Text of an edit
};

TEST(FormFiles, MainWindowSettings)
{
    const FormObject form = Load("Main");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(Text(form, "Caption"), "Hygrel");
    EXPECT_EQ(Int(form, "ClientWidth"), 203);
    EXPECT_EQ(Int(form, "ClientHeight"), 179);
    EXPECT_EQ(Int(form, "Left"), 168);
    EXPECT_EQ(Int(form, "Top"), 119);
    EXPECT_EQ(Text(form, "BorderStyle"), "bsSingle");
    EXPECT_EQ(Items(form, "BorderIcons"), (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_EQ(Text(form, "Position"), "poDesigned");
    EXPECT_EQ(Text(form, "Color"), "clBtnFace");
    EXPECT_EQ(Text(form, "Font.Name"), "Tahoma");
    EXPECT_EQ(Int(form, "Font.Height"), -12);
    EXPECT_EQ(Text(form, "Font.Charset"), "SHIFTJIS_CHARSET");
    EXPECT_EQ(Text(form, "Font.Color"), "clWindowText");
    EXPECT_EQ(Text(form, "PopupMenu"), "PopupMenu1");
    // PopupMenu names a component that must exist in the same tree, so renaming the menu in only
    // one of the two places fails here.
    EXPECT_NE(form.findObject(Text(form, "PopupMenu")), nullptr);
    // The Icon value is a resource name, and FormResourceText must find non-empty content under
    // it.
    EXPECT_FALSE(ui::FormResourceText(Text(form, "Icon")).empty()) << "icon " << Text(form, "Icon");
}

TEST(FormFiles, MainWindowComponentsInOrderWithTheirPlacesAndTexts)
{
    const FormObject form = Load("Main");
    // Entries follow the file's child order: nine labels, the two notice labels, then the seven
    // edits. The popup menu comes last and is checked after the loop.
    const Geometry expected[] = {
        {"L_DB", "TLabel", 26, 22, 101, 14, "・乾球温度 DB[℃]："},
        {"L_RH", "TLabel", 26, 42, 101, 14, "・相対湿度 RH[%]："},
        {"L_X", "TLabel", 12, 62, 115, 14, "・絶対湿度 X[kg/kg']："},
        {"L_DP", "TLabel", 23, 82, 104, 14, "( 露点温度 DP[℃]："},
        {"Label8", "TLabel", 192, 82, 5, 14, ")"},
        {"L_H", "TLabel", 7, 102, 120, 14, "・比エンタルピ H[kJ/kg]："},
        {"L_WB", "TLabel", 22, 122, 105, 14, "・湿球温度 WB[℃]："},
        {"L_V", "TLabel", 22, 142, 105, 14, "・比容積 V[m3/kg]："},
        {"TopL", "TLabel", 8, 4, 185, 17, "二つの状態値を入力(101.325kPa)"},
        {"NoticeFront", "TLabel", 0, 164, 203, 16, nullptr},
        {"NoticeBack", "TLabel", 1, 165, 203, 16, nullptr},
        {"DB", "TEdit", 128, 19, 60, 21, ""},
        {"RH", "TEdit", 128, 39, 60, 21, ""},
        {"X", "TEdit", 128, 59, 60, 21, ""},
        {"DP", "TEdit", 128, 79, 60, 21, ""},
        {"H", "TEdit", 128, 99, 60, 21, ""},
        {"WB", "TEdit", 128, 119, 60, 21, ""},
        {"V", "TEdit", 128, 139, 60, 21, ""},
    };
    // One child more than the table, for PopupMenu1, which must be the final child.
    ASSERT_EQ(form.children.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Geometry& g = expected[i];
        const FormObject& o = form.children[i];
        SCOPED_TRACE(g.name);
        EXPECT_EQ(o.name, g.name);
        EXPECT_EQ(o.className, g.className);
        EXPECT_EQ(Int(o, "Left"), g.left);
        EXPECT_EQ(Int(o, "Top"), g.top);
        EXPECT_EQ(Int(o, "Width"), g.width);
        EXPECT_EQ(Int(o, "Height"), g.height);
        if (g.text != nullptr) {
            // Edits keep their text in Text and labels in Caption, and every edit is expected to
            // start empty.
            EXPECT_EQ(Text(o, o.className == "TEdit" ? "Text" : "Caption"), g.text);
        }
        // Indices 0 to 7 are the field labels, including Label8's closing parenthesis, which are
        // right-aligned and anchored top-right. Index 8 is TopL, which is centred and stretches
        // with akLeft. The notice labels and the edits skip this check.
        if (i < 9) {
            EXPECT_EQ(Text(o, "Alignment"), i < 8 ? "taRightJustify" : "taCenter");
            EXPECT_EQ(Items(o, "Anchors"),
                      i < 8 ? (std::vector<std::string>{"akTop", "akRight"})
                            : (std::vector<std::string>{"akLeft", "akTop", "akRight"}));
        }
    }
    EXPECT_EQ(form.children.back().name, "PopupMenu1");
    EXPECT_EQ(form.children.back().className, "TPopupMenu");
}

TEST(FormFiles, MainWindowSevenEditsInTabOrder)
{
    const FormObject form = Load("Main");
    std::vector<std::string> edits;
    for (const FormObject& o : form.children) {
        if (o.className != "TEdit")
            continue;
        SCOPED_TRACE(o.name);
        // TabOrder must equal the edit's position among the edits, so the seven take 0 through 6
        // in file order, and a gap or a swap fails here.
        EXPECT_EQ(Int(o, "TabOrder"), static_cast<long long>(edits.size()));
        EXPECT_EQ(Text(o, "AutoSize"), "False");
        // All seven edits share the three handlers named after DB.
        EXPECT_EQ(Text(o, "OnChange"), "DBChange");
        EXPECT_EQ(Text(o, "OnKeyDown"), "DBKeyDown");
        EXPECT_EQ(Text(o, "OnKeyPress"), "DBKeyPress");
        edits.push_back(o.name);
    }
    EXPECT_EQ(edits, (std::vector<std::string>{"DB", "RH", "X", "DP", "H", "WB", "V"}));
}

TEST(FormFiles, MainWindowFooterIsOneNoticeTwiceInShadowAndHighlight)
{
    const FormObject form = Load("Main");
    const FormObject& front = Child(form, "NoticeFront");
    const FormObject& back = Child(form, "NoticeBack");
    // The two notice labels differ only in colour, and their geometry puts the back one a pixel
    // right and down (0,164 against 1,165), which draws the text as an engraved shadow.
    EXPECT_EQ(Text(front, "Font.Color"), "clBtnHighlight");
    EXPECT_EQ(Text(back, "Font.Color"), "clBtnShadow");
    for (const FormObject* o : {&front, &back}) {
        SCOPED_TRACE(o->name);
        // Comparing both captions with the back's leaves the back trivially equal and makes the
        // front match it.
        EXPECT_EQ(Text(*o, "Caption"), Text(back, "Caption"));
        EXPECT_EQ(Text(*o, "Font.Name"), "Times New Roman");
        EXPECT_EQ(Int(*o, "Font.Height"), -8);
        EXPECT_EQ(Text(*o, "Font.Charset"), "DEFAULT_CHARSET");
        EXPECT_EQ(Text(*o, "Alignment"), "taCenter");
        EXPECT_EQ(Text(*o, "AutoSize"), "False");
        EXPECT_EQ(Text(*o, "Transparent"), "True");
        EXPECT_EQ(Text(*o, "ParentFont"), "False");
        EXPECT_TRUE(Items(*o, "Anchors").empty());
    }
}

TEST(FormFiles, MainWindowPopupMenuItems)
{
    const FormObject form = Load("Main");
    const FormObject& menu = Child(form, "PopupMenu1");
    EXPECT_EQ(Text(menu, "AutoPopup"), "True");
    struct Item {
        const char* name;
        const char* caption;
        // A null hint means the Hint property must be absent.
        const char* hint;  // null: none
        bool checked;
        const char* onClick;
    };
    const Item expected[] = {
        {"T_MKS", "重力単位系(&MKS)", "重力単位系で使用する", false, "T_MKSClick"},
        {"T_SI", "国際単位系(&SI)", "国際単位系(SI)で使用する", true, "T_SIClick"},
        {"StayTop", "常に表示(&T)", nullptr, false, "StayTopClick"},
        {"Pressure", "気圧...", nullptr, false, "PressureClick"},
        {"Process", "状態変化...", nullptr, false, "ProcessClick"},
        {"Chart", "空気線図", nullptr, false, "ChartClick"},
        {"About", "バージョン情報(&A)", nullptr, false, "AboutClick"},
    };
    ASSERT_EQ(menu.children.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Item& e = expected[i];
        const FormObject& o = menu.children[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(o.name, e.name);
        EXPECT_EQ(o.className, "TMenuItem");
        EXPECT_EQ(Text(o, "Caption"), e.caption);
        EXPECT_EQ(Text(o, "Hint"), e.hint != nullptr ? e.hint : "<missing>");
        // Checked is expected only on the checked item, T_SI. Every other item must omit it rather
        // than hold "False".
        EXPECT_EQ(Text(o, "Checked"), e.checked ? "True" : "<missing>");
        EXPECT_EQ(Text(o, "OnClick"), e.onClick);
    }
}

// The complete set of event bindings: a handler missing here, or one the
// window class does not register, is a window that silently does nothing.
TEST(FormFiles, EventBindingsOfEveryWindow)
{
    // Bindings from all five windows go into one set, so a binding repeated in two windows counts
    // once.
    std::set<std::string> events;
    for (const char* form : {"Main", "Hygrelabout", "PressureBox", "ChartForm", "ProcessBox"})
        CollectEvents(Load(form), events);
    std::set<std::string> expected = {
        "Form1.OnCreate=FormCreate",         "Form1.OnClose=FormClose",
        "Form1.OnMouseDown=FormMouseDown",   "TopL.OnMouseDown=L_DBMouseDown",
        "DB.OnMouseDown=DBMouseDown",        "T_MKS.OnClick=T_MKSClick",
        "T_SI.OnClick=T_SIClick",            "StayTop.OnClick=StayTopClick",
        "About.OnClick=AboutClick",          "Lurl.OnClick=LurlClick",
        "Pressure.OnClick=PressureClick",    "Chart.OnClick=ChartClick",
        "B_Ok.OnClick=B_OkClick",            "B_Standard.OnClick=B_StandardClick",
        "ChartBox.OnPaint=ChartPaint",       "ChartBox.OnMouseDown=ChartMouseDown",
        "B_Ranges.OnClick=RangesClick",      "B_SaveSvg.OnClick=SaveSvgClick",
        "B_SavePng.OnClick=SavePngClick",    "B_Comfort.OnClick=ComfortClick",
        "Process.OnClick=ProcessClick",      "B_Calc.OnClick=B_CalcClick",
        "B_Close.OnClick=B_CloseClick",      "OutletDB.OnKeyDown=FieldKeyDown",
        "OutletRH.OnKeyDown=FieldKeyDown",   "FlowEdit.OnKeyDown=FieldKeyDown",
    };
    // The seven field labels share L_DBMouseDown with TopL, and each of them and each edit is
    // added in a loop rather than listed.
    for (const char* label : {"L_DB", "L_RH", "L_X", "L_DP", "L_H", "L_WB", "L_V"})
        expected.insert(std::string(label) + ".OnMouseDown=L_DBMouseDown");
    for (const char* edit : {"DB", "RH", "X", "DP", "H", "WB", "V"}) {
        expected.insert(std::string(edit) + ".OnChange=DBChange");
        expected.insert(std::string(edit) + ".OnKeyDown=DBKeyDown");
        expected.insert(std::string(edit) + ".OnKeyPress=DBKeyPress");
    }
    // Set equality fails on an extra binding as well as on a missing one.
    EXPECT_EQ(events, expected);
}

TEST(FormFiles, AboutBox)
{
    const FormObject box = Load("Hygrelabout");
    EXPECT_EQ(box.name, "AboutBox");
    EXPECT_EQ(box.className, "TAboutBox");
    EXPECT_EQ(Text(box, "Caption"), "バージョン情報");
    EXPECT_EQ(Int(box, "ClientWidth"), 260);
    EXPECT_EQ(Int(box, "ClientHeight"), 119);
    EXPECT_EQ(Text(box, "BorderStyle"), "bsDialog");
    EXPECT_EQ(Text(box, "Position"), "poScreenCenter");
    EXPECT_EQ(Text(box, "Font.Charset"), "SHIFTJIS_CHARSET");
    // The children's order is checked as one list, and each child is then checked by name below.
    EXPECT_EQ(Names(box.children),
              (std::vector<std::string>{"Lt1", "Lt2", "Lcp1", "Lcp2", "Lurl", "LogoImage", "B_Ok"}));

    // Despite the array's name, it also holds the logo image and the OK button. Alignment,
    // AutoSize and ParentFont are checked only for TLabel entries.
    const Geometry labels[] = {
        {"Lt1", "TLabel", 0, 0, 260, 14, "Hygrel for WindowsR"},
        {"Lt2", "TLabel", 0, 17, 260, 14, "version xxx"},
        {"Lcp1", "TLabel", 0, 32, 260, 14, "libvapcore.so.1  version xxx"},
        {"Lcp2", "TLabel", 0, 57, 260, 14, nullptr},
        {"Lurl", "TLabel", 0, 77, 260, 14, nullptr},
        {"LogoImage", "TImage", 8, 13, 41, 37, nullptr},
        {"B_Ok", "TButton", 104, 93, 65, 21, "OK"},
    };
    for (const Geometry& g : labels) {
        const FormObject& o = Child(box, g.name);
        SCOPED_TRACE(g.name);
        EXPECT_EQ(o.className, g.className);
        EXPECT_EQ(Int(o, "Left"), g.left);
        EXPECT_EQ(Int(o, "Top"), g.top);
        EXPECT_EQ(Int(o, "Width"), g.width);
        EXPECT_EQ(Int(o, "Height"), g.height);
        if (g.text != nullptr) {
            EXPECT_EQ(Text(o, "Caption"), g.text);
        }
        if (o.className == "TLabel") {
            EXPECT_EQ(Text(o, "Alignment"), "taCenter");
            EXPECT_EQ(Text(o, "AutoSize"), "False");
            EXPECT_EQ(Text(o, "ParentFont"), "False");
        }
    }
    EXPECT_EQ(Items(Child(box, "Lurl"), "Font.Style"), std::vector<std::string>{"fsUnderline"});
    EXPECT_EQ(Text(Child(box, "Lurl"), "Font.Color"), "clNavy");
    EXPECT_EQ(Text(Child(box, "Lcp2"), "Font.Name"), "Times New Roman");
    EXPECT_EQ(Int(Child(box, "Lt1"), "Font.Height"), -13);
    // ModalResult 1 makes the OK button close the dialog, and TabOrder 0 gives it the first focus.
    EXPECT_EQ(Int(Child(box, "B_Ok"), "ModalResult"), 1);
    EXPECT_EQ(Int(Child(box, "B_Ok"), "TabOrder"), 0);
    // The Picture value names a resource that must hold content.
    EXPECT_FALSE(ui::FormResourceText(Text(Child(box, "LogoImage"), "Picture")).empty());
}

// The maker's notice reads the same in both windows, and the address is one
// the reserved documentation domain holds.
TEST(FormFiles, NoticeAndAddress)
{
    // The Main window's notice is the reference, and the about box's Lcp2 caption must match it
    // exactly.
    const std::string notice = Text(Child(Load("Main"), "NoticeBack"), "Caption");
    const FormObject box = Load("Hygrelabout");
    EXPECT_EQ(Text(Child(box, "Lcp2"), "Caption"), notice);
    EXPECT_NE(notice.find("Tessmark"), std::string::npos) << notice;
    const std::string address = Text(Child(box, "Lurl"), "Caption");
    // Both checks are prefix and substring tests on the caption: it must begin with the secure
    // scheme and contain a host under the reserved documentation domain.
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    EXPECT_NE(address.find(".example/"), std::string::npos) << address;
}

}  // namespace
