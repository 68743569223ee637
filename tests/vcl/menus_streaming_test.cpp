// Component references in form files and pop-up menus as forms hold them:
// references resolved after the whole form is read, refusals at the value's
// place, round trips, and references cleared when the component referred
// to is freed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/Streaming.h"

namespace {

// A control with two references: the standard PopupMenu, and a partner
// control of its own, so that the mechanism is seen to be general.
class TRefHolder : public TGraphicControl {
public:
  explicit TRefHolder(TComponent* owner) : TGraphicControl(owner) {}
  TControl* Partner() const { return FPartner; }
  // The old partner's notification is dropped before the new one is asked for, so only the current
  // partner is watched. Null is allowed and leaves nothing watched.
  void SetPartner(TControl* value) {
    if (FPartner) FPartner->RemoveFreeNotification(this);
    FPartner = value;
    if (value) value->FreeNotification(this);
  }
  static void Publish(ClassInfoBuilder<TRefHolder>& c) {
    PublishStandard(c, {"PopupMenu"});
    // Publishing the getter and setter under a name is all that form files and SetPropertyText()
    // need to reach Partner.
    c.Reference("Partner", &TRefHolder::Partner, &TRefHolder::SetPartner);
  }

protected:
  // Clears the pointer when the partner is freed; without this FPartner would dangle. The
  // component is compared by address, so news of others changes nothing here.
  void Notification(TComponent* component, TOperation operation) override {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FPartner) FPartner = nullptr;
  }

private:
  // Not owned; null means no partner.
  TControl* FPartner = nullptr;
};

// Called by many tests in one process, so the class is registered only if it is not found yet.
void RegisterHolder() {
  RegisterPlatformClasses();
  if (FindClass("TRefHolder") == nullptr) RegisterComponentClass<TRefHolder, TGraphicControl>("TRefHolder");
}

// Reads a form, accepting any handler name (they are recorded for writing).
std::unique_ptr<TComponent> Read(const std::string& text) {
  // Has to come before ReadForm(), which looks up the classes named in the text.
  RegisterHolder();
  ReadFormOptions options;
  options.AcceptUnknownHandlers = true;
  // The caller owns the root, and through it the components read with it.
  return std::unique_ptr<TComponent>(ReadForm(text, "refs.dfm", options));
}

// Gives null both when the name is not found and when the component is of another class, since
// dynamic_cast passes null through.
template <class T>
T* Find(TComponent* root, const char* name) {
  return dynamic_cast<T*>(root->FindComponent(name));
}

// Indented to stand directly inside a form. Item1 is also used as a component that exists but is
// no menu.
const char* const kMenu =
    "  object Menu1: TPopupMenu\n"
    "    object Item1: TMenuItem\n"
    "      Caption = 'Open'\n"
    "    end\n"
    "  end\n";

TEST(ComponentReferences, ResolveWhereverTheComponentStandsInTheForm) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string holder =
      "  object Holder: TRefHolder\n"
      "    PopupMenu = Menu1\n"
      "    Partner = Inner\n"
      "  end\n";
  // The last line, two spaces, "end" and the newline, is 6 characters long; the third case below
  // cuts it off to put the holder inside the panel before closing it again.
  const std::string panel =
      "  object Panel1: TPanel\n"
      "    object Inner: TPanel\n"
      "    end\n"
      "  end\n";
  // A reference may name a component that has not been read yet, so the first case fails if names
  // are looked up as soon as they are met.
  const Case cases[] = {
      {"named after the reference", "object F: TForm\n" + holder + kMenu + panel + "end\n"},
      {"named before the reference", "object F: TForm\n" + std::string(kMenu) + panel + holder + "end\n"},
      {"from inside a panel",
       "object F: TForm\n" + panel.substr(0, panel.size() - 6) + holder + "  end\n" + kMenu + "end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = Read(c.text);
    auto* h = Find<TRefHolder>(form.get(), "Holder");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->PopupMenu(), Find<TPopupMenu>(form.get(), "Menu1"));
    EXPECT_EQ(h->Partner(), Find<TControl>(form.get(), "Inner")) << "a control nested in another";
    // Loading must be over by the time the form is handed out, resolved references included.
    EXPECT_FALSE(h->ComponentState().Contains(csLoading));
  }
}

TEST(ComponentReferences, BadNamesAreRefusedAtTheValue) {
  struct Case {
    const char* what;
    std::string value;
    std::string fragment;
  };
  // Each fragment names the property and what was found; for a component of the wrong class its
  // actual class is given too.
  const Case cases[] = {
      {"a name that is on no component", "Missing",
       "the name of a component on the form for PopupMenu, found 'Missing'"},
      {"a component of another class", "Panel1", "a TPopupMenu for PopupMenu, found 'Panel1', a TPanel"},
      {"a string, not a name", "'Menu1'", "the name of a TPopupMenu for PopupMenu"},
      {"an item where a menu is wanted", "Item1", "a TPopupMenu for PopupMenu, found 'Item1', a TMenuItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = "object F: TForm\n  object Holder: TRefHolder\n    PopupMenu = " + c.value + "\n  end\n" +
                             kMenu + "  object Panel1: TPanel\n  end\nend\n";
    try {
      Read(text);
      // Without this a form that was wrongly accepted would pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Line(), 3);
      EXPECT_EQ(e.Column(), 17) << "the value's place";
      EXPECT_NE(e.What().find(c.fragment), std::string::npos) << e.what();
      // rfind() with position 0 can match only at the start, so this tests the beginning of the
      // message.
      EXPECT_EQ(std::string(e.what()).rfind("refs.dfm:3:17: expected ", 0), 0u) << e.what();
    }
  }
  // A wrong-class partner, through the same mechanism.
  EXPECT_THROW(
      Read("object F: TForm\n  object H: TRefHolder\n    Partner = Menu1\n  end\n" + std::string(kMenu) + "end\n"),
      EFormError);
}

TEST(ComponentReferences, FormsComeBackAsWritten) {
  const std::string text =
      "object F: TForm\n"
      "  object Holder: TRefHolder\n"
      "    Left = 4\n"
      "    Top = 5\n"
      "    Width = 30\n"
      "    Height = 20\n"
      "    PopupMenu = Menu1\n"
      "    Partner = Other\n"
      "  end\n"
      "  object Other: TRefHolder\n"
      "    Left = 40\n"
      "    Top = 5\n"
      "    Width = 30\n"
      "    Height = 20\n"
      "  end\n"
      "  object Menu1: TPopupMenu\n"
      "    AutoPopup = False\n"
      "    OnPopup = MenuPopup\n"
      "    object Open1: TMenuItem\n"
      "      Caption = 'Open'\n"
      "      Checked = True\n"
      "      OnClick = OpenClick\n"
      "    end\n"
      "    object Line1: TMenuItem\n"
      "      Caption = '-'\n"
      "    end\n"
      "    object Gone1: TMenuItem\n"
      "      Caption = 'Gone'\n"
      "      Enabled = False\n"
      "      Visible = False\n"
      "    end\n"
      "  end\n"
      "end\n";
  // The two written texts are compared with each other, not with the text above. A property lost
  // in the first writing would be missing from both, which is why the values are also checked one
  // by one below.
  auto form = Read(text);
  const std::string written = WriteForm(form.get());
  auto again = Read(written);
  EXPECT_EQ(WriteForm(again.get()), written);
  EXPECT_NE(written.find("PopupMenu = Menu1"), std::string::npos) << written;
  EXPECT_NE(written.find("Partner = Other"), std::string::npos) << written;
  auto* menu = Find<TPopupMenu>(again.get(), "Menu1");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items()->Count(), 3);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Open");
  EXPECT_TRUE(menu->Items()->Items(0)->Checked());
  EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
  EXPECT_FALSE(menu->Items()->Items(2)->Enabled());
  EXPECT_FALSE(menu->Items()->Items(2)->Visible());
  EXPECT_FALSE(menu->AutoPopup());
  // The link from an item back to its menu is not in the text; reading has to set it up.
  EXPECT_EQ(menu->Items()->Items(0)->GetParentMenu(), menu);
  // No reference is written for a null one.
  EXPECT_EQ(written.find("Other: TRefHolder\n    Left = 40\n    Top = 5\n    Width = 30\n    Height = 20\n  end"),
            written.find("Other: TRefHolder"));
}

// Second is created before First but inserted after it, so the order of creation and the order in
// the list differ and the text shows which one is written.
TEST(ComponentReferences, ItemsBuiltInCodeAreWrittenInTheirMenuInListOrder) {
  TForm form(nullptr);
  form.SetName("F");
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu1");
  auto* second = new TMenuItem(&form);
  second->SetName("Second");
  auto* first = new TMenuItem(&form);
  first->SetName("First");
  menu->Items()->Add(second);
  menu->Items()->Insert(0, first);
  auto* loose = new TMenuItem(&form);  // in no menu: written in the form
  loose->SetName("Loose");
  const std::string text = WriteForm(&form);
  EXPECT_NE(
      text.find("  object Menu1: TPopupMenu\n    object First: TMenuItem\n    end\n    object Second: TMenuItem\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  object Loose: TMenuItem\n"), std::string::npos) << text;
  // The loose item has to survive reading as well, or the second text would be shorter.
  auto back = Read(text);
  EXPECT_EQ(WriteForm(back.get()), text);
}

TEST(ComponentReferences, AReferenceOffTheFormIsNotWritten) {
  RegisterHolder();
  TForm form(nullptr);
  // Owns the menu in place of the form, so the name Menu1 cannot be found on the form.
  TComponent elsewhere(nullptr);
  auto* menu = new TPopupMenu(&elsewhere);
  menu->SetName("Menu1");
  auto* h = new TRefHolder(&form);
  h->SetParent(&form);
  h->SetPopupMenu(menu);
  // Writing refuses outright instead of leaving the reference out, so the loss cannot go
  // unnoticed. Once the reference is null the same form can be written.
  EXPECT_THROW(WriteForm(&form), EPropertyError) << "read back, the name would find nothing";
  h->SetPopupMenu(nullptr);
  EXPECT_EQ(WriteForm(&form).find("PopupMenu"), std::string::npos);
}

TEST(ComponentReferences, SubmenusAreRefusedAtTheirPlace) {
  try {
    Read(
        "object F: TForm\n  object Menu1: TPopupMenu\n    object A: TMenuItem\n      object B: TMenuItem\n"
        "      end\n    end\n  end\nend\n");
    ADD_FAILURE() << "read";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.Line(), 4);
    EXPECT_NE(e.What().find("submenus are not offered"), std::string::npos) << e.what();
  }
  // The same rule holds for menus built in code, where EMenuError is thrown instead of EFormError.
  TPopupMenu menu(nullptr);
  TMenuItem a(nullptr), b(nullptr);
  menu.Items()->Add(&a);
  EXPECT_THROW(a.Add(&b), EMenuError);
  EXPECT_THROW(menu.Items()->Add(nullptr), EMenuError);
  // The list holds one item, so index 5 is past its end; it is refused, not clamped.
  EXPECT_THROW(menu.Items()->Insert(5, &b), EMenuError);
  // Locals are destroyed in reverse order, a before menu, so a is taken out of the list while both
  // still exist.
  menu.Items()->Remove(&a);
}

TEST(ComponentReferences, FreeingTheMenuClearsEveryReferenceToIt) {
  auto form = Read(
      "object F: TForm\n  object A: TRefHolder\n    PopupMenu = Menu1\n  end\n"
      "  object B: TRefHolder\n    PopupMenu = Menu1\n  end\n" +
      std::string(kMenu) + "end\n");
  // Two controls share one menu, so its end has to reach both of them, not just the last one set.
  auto* a = Find<TRefHolder>(form.get(), "A");
  auto* b = Find<TRefHolder>(form.get(), "B");
  delete Find<TPopupMenu>(form.get(), "Menu1");
  EXPECT_EQ(a->PopupMenu(), nullptr);
  EXPECT_EQ(b->PopupMenu(), nullptr);
  EXPECT_EQ(form->FindComponent("Item1"), nullptr) << "the menu's items go with it";
  EXPECT_EQ(WriteForm(form.get()).find("PopupMenu"), std::string::npos);
}

TEST(ComponentReferences, FreeingTheControlFirstLeavesTheMenuSound) {
  auto form =
      Read("object F: TForm\n  object A: TRefHolder\n    PopupMenu = Menu1\n  end\n" + std::string(kMenu) + "end\n");
  auto* menu = Find<TPopupMenu>(form.get(), "Menu1");
  auto* a = Find<TRefHolder>(form.get(), "A");
  // Now each refers to the other: the control through PopupMenu, the menu through PopupComponent.
  // Freeing the control must clear the menu's side.
  menu->SetPopupComponent(a);
  delete a;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
  menu->Popup(1, 1);  // no host here: only OnPopup
  EXPECT_EQ(menu->Items()->Count(), 1);
  EXPECT_NE(WriteForm(form.get()).find("object Menu1: TPopupMenu"), std::string::npos);
}

// The menu's PopupComponent and the controls' PopupMenu are separate links:
// the menu moving on to another control leaves the first one's reference
// watched, and the other way round.
TEST(ComponentReferences, TheMenusPopupComponentAndTheControlsReferenceAreWatchedApart) {
  auto form = Read(
      "object F: TForm\n  object A: TRefHolder\n    PopupMenu = Menu1\n  end\n"
      "  object B: TRefHolder\n  end\n" +
      std::string(kMenu) + "end\n");
  auto* menu = Find<TPopupMenu>(form.get(), "Menu1");
  auto* a = Find<TRefHolder>(form.get(), "A");
  auto* b = Find<TRefHolder>(form.get(), "B");
  // A is now tied to the menu twice, by its own PopupMenu and by the menu's PopupComponent. If
  // both links shared one notification, moving on to B would drop it, and A would keep a pointer
  // to the deleted menu.
  menu->SetPopupComponent(a);
  menu->SetPopupComponent(b);  // the menu lets go of A ...
  delete menu;                 // ... and A still hears of the menu's end
  EXPECT_EQ(a->PopupMenu(), nullptr);

  // A new form is needed as the first menu is gone. The roles are swapped: here the control ends
  // its own link first and is then freed.
  auto again =
      Read("object F: TForm\n  object A: TRefHolder\n    PopupMenu = Menu1\n  end\n" + std::string(kMenu) + "end\n");
  menu = Find<TPopupMenu>(again.get(), "Menu1");
  a = Find<TRefHolder>(again.get(), "A");
  menu->SetPopupComponent(a);
  a->SetPopupMenu(nullptr);  // A lets go of the menu ...
  delete a;                  // ... and the menu still hears of A's end
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST(ComponentReferences, HostsSetAndGetThemByName) {
  auto form = Read("object F: TForm\n  object A: TRefHolder\n  end\n" + std::string(kMenu) + "end\n");
  auto* a = Find<TRefHolder>(form.get(), "A");
  // The name is looked up on the form that holds the control, as it is for a value in a form file.
  SetPropertyText(a, "PopupMenu", "Menu1", "script:1");
  EXPECT_EQ(a->PopupMenu(), Find<TPopupMenu>(form.get(), "Menu1"));
  EXPECT_EQ(GetPropertyText(a, "PopupMenu"), "Menu1");
  SetPropertyText(a, "Partner", "F", "script:2");
  EXPECT_EQ(a->Partner(), form.get()) << "the root's own name is on the form";
  // An unknown name is refused with the error used for form files.
  EXPECT_THROW(SetPropertyText(a, "PopupMenu", "Nothing", "script:3"), EFormError);
  // The text nil stands for no reference in both directions, setting and getting.
  SetPropertyText(a, "PopupMenu", "nil", "script:4");
  EXPECT_EQ(a->PopupMenu(), nullptr);
  EXPECT_EQ(GetPropertyText(a, "PopupMenu"), "nil");
  const PropInfo* p = ClassInfoOf(a)->FindProperty("PopupMenu");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Kind(), PropKind::Reference);
  // Setting through the property itself passes a pointer, not a name, so the class must be checked
  // here too; the error is EPropertyError.
  EXPECT_THROW(p->SetReference(a, form.get()), EPropertyError) << "a form is not a menu";
  // A reference has no ordinal value, so asking for one throws instead of returning a number.
  EXPECT_THROW(p->GetOrd(a), EPropertyError);
}

}  // namespace
