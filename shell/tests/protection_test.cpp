// Document protection: the password dialog, the password asked once per
// window, the protection record in documents and the author block.
#include "shell/protection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/tests/doc_window_fixture.h"

namespace {

// A TDOC document that carries its protection as the plot documents do:
// the text, the protection flags and, when they are set, the record.
class ProtectedDocWin : public TestDocWin {
 public:
  using TestDocWin::TestDocWin;
  // Returns 11 when the file cannot be opened, 6 when its content does not read and 0 on success.
  // DocFile must stay open until ReadProtection has returned, since the counted strings are read
  // through that member and not through an argument.
  int ReadDocument() override {
    DocFile = std::fopen(FileData->FileName, "rb");
    if (!DocFile) return 11;
    int32_t magic = 0;
    int16_t flags = 0;
    bool ok = ReadInt32LE(DocFile, &magic) && magic == kMagic && ReadCountedString(Text, sizeof Text) &&
              ReadInt16LE(DocFile, &flags);
    ProtectionFlags = static_cast<uint16_t>(flags);
    // The record is present only when the flags are not zero, the same condition WriteDocument
    // uses; the two must change together or documents stop reading back.
    if (ok && ProtectionFlags) ok = ReadProtection();
    // Tested after the record has been read, so flags that are zero by now leave the window
    // unlocked, however they came to be zero.
    if (ProtectionFlags == 0) Unlocked = 1;
    std::fclose(DocFile);
    DocFile = nullptr;
    return ok ? 0 : 6;
  }
  // Counts the attempt before anything can fail, so writes tells whether a save got as far as
  // writing. The chain of && stops at the first failed write.
  bool WriteDocument() override {
    ++writes;
    TSafeFile file(FileData->FileName);
    DocFile = file.File();
    bool ok = DocFile && WriteInt32LE(DocFile, kMagic) && WriteCountedString(Text) &&
              WriteInt16LE(DocFile, static_cast<int16_t>(ProtectionFlags)) && (ProtectionFlags == 0 || WriteProtection());
    DocFile = nullptr;
    // Commit is reached only when every part was written; after a failed write the function
    // returns false without it.
    return ok && file.Commit();
  }
};

class ProtectionTest : public DocWindowTest {
 protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    // A process-wide switch that keeps the tests quick; it goes on before any password is hashed,
    // and TearDown turns it off so that it does not reach other tests.
    testhooks::SetFastPasswordHashing(true);
    win = std::make_unique<ProtectedDocWin>(Path("doc.tdoc").c_str());
    ASSERT_TRUE(win->Create());
    win->Named = 1;
    win->UpdateCaption(false, nullptr);
  }
  void TearDown() override {
    win->Modified = 0;
    win->Destroy();
    win.reset();
    testhooks::SetFastPasswordHashing(false);
    DocWindowTest::TearDown();
  }

  // Answers "SETPW": passwords, the four boxes, then a button.
  void AnswerSetPassword(const std::string& password, const std::string& confirmation, std::vector<bool> boxes271,
                         int button = 1, std::vector<std::string> author = {}) {
    // Captures by copy, because the answer runs after this function has returned and its
    // parameters are gone.
    testhooks::AnswerDialog("SETPW", [=](testhooks::DialogDriver& d) {
      d.Type(211, password);
      d.Type(212, confirmation);
      // A click toggles a box, so only boxes that differ from the wanted state are clicked.
      // boxes271 needs four entries, for 271 to 274; with 271 already checked, {true, false,
      // false, true} clicks just 274.
      for (int i = 0; i < 4; ++i)
        if (d.IsChecked(271 + i) != boxes271[i]) d.Click(271 + i);
      // Fills the edits from 213 upwards; an author block left out keeps the text the dialog
      // opened with.
      for (size_t i = 0; i < author.size(); ++i) d.Type(213 + static_cast<int>(i), author[i]);
      d.Click(button);
    });
  }
  // Answers "ASKPW" with an entry (nullptr: cancels).
  void AnswerAskPassword(const char* entry) {
    // A std::string cannot be built from nullptr, so cancelling is kept in its own flag and the
    // text becomes empty.
    std::string typed = entry ? entry : "";
    bool cancel = entry == nullptr;
    testhooks::AnswerDialog("ASKPW", [=](testhooks::DialogDriver& d) {
      d.Type(211, typed);
      d.Click(cancel ? 2 : 1);
    });
  }
  // Protects the window with password and flags through command 76.
  void Protect(const std::string& password, std::vector<bool> boxes271) {
    AnswerSetPassword(password, password, boxes271);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 76));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(testhooks::PendingDialogAnswers(), 0);
    // Drops the message shown when protecting, so that callers count boxes from zero.
    boxes.clear();
  }
  // A document of another writer: text "t", the flags and the record with
  // the given first string and the author "autor".
  static std::string OtherWritersDoc(const std::string& password, uint16_t flags = kProtectSave) {
    // DocBytes supplies what ReadDocument expects before the flags: the magic number and the
    // counted text.
    std::string doc = DocBytes("t");
    // Low byte first, as ReadInt16LE reads it: flags of 4 become the bytes 4 and 0.
    doc += static_cast<char>(flags & 255);
    doc += static_cast<char>(flags >> 8);
    for (const std::string& s : {password, std::string("autor"), std::string(), std::string(), std::string()}) {
      // The count includes the terminating zero, so "autor" is written as 6, 0, its five letters
      // and a zero.
      uint16_t n = static_cast<uint16_t>(s.size() + 1);
      doc += static_cast<char>(n & 255);
      doc += static_cast<char>(n >> 8);
      doc += s;
      doc += '\0';
    }
    return doc;
  }
  std::unique_ptr<ProtectedDocWin> win;
};

TEST_F(ProtectionTest, SettingTheProtectionStoresFlagsAuthorAndOnlyAHash) {
  AnswerSetPassword("çaçá 1", "çaçá 1", {true, true, false, true}, 1, {"Ana", "1999", "ana@x", "x.org"});
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 76));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  // Boxes 271, 272 and 274 contribute 1, 2 and 1024; box 273, left clear here, would add 4.
  EXPECT_EQ(win->ProtectionFlags, 1 + 2 + 1024);
  EXPECT_EQ(std::strncmp(win->Password, "$argon2id$", 10), 0) << win->Password;
  // The stored text is a salted hash, so the password is checked through PasswordMatches and not
  // by comparing strings.
  EXPECT_TRUE(PasswordMatches(win->Password, "çaçá 1"));
  EXPECT_STREQ(win->Author, "Ana");
  EXPECT_STREQ(win->DocDate, "1999");
  EXPECT_STREQ(win->EMail, "ana@x");
  EXPECT_STREQ(win->Homepage, "x.org");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "protegido");
  // The window that sets the protection stays unlocked; the tests that need a locked one clear
  // Unlocked themselves.
  EXPECT_EQ(win->Unlocked, 1);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_STREQ(win->GetCaption(), "doc+");
}

TEST_F(ProtectionTest, ProtectionDialogRefusesAndStaysOpen) {
  struct Case {
    const char* password;
    const char* confirmation;
    std::vector<bool> boxes;
    const char* error;
    bool emptied;  // both password edits emptied
  } cases[] = {
      {"", "", {true, false, false, false}, "nada a fazer", false},
      {"abc", "", {true, false, false, false}, "nada a fazer", false},
      {"abc", "abd", {true, false, false, false}, "não confere", true},
      {"abc", "abc", {false, false, false, true}, "nada a fazer", false},  // box 274 protects nothing
      {"abc", "abd", {false, false, false, false}, "nada a fazer", true},  // no box wins over the mismatch
  };
  for (const Case& c : cases) {
    boxes.clear();
    bool open = false;
    std::string left211, left212;
    testhooks::AnswerDialog("SETPW", [&](testhooks::DialogDriver& d) {
      d.Type(211, c.password);
      d.Type(212, c.confirmation);
      for (int i = 0; i < 4; ++i)
        if (d.IsChecked(271 + i) != c.boxes[i]) d.Click(271 + i);
      d.Click(1);
      // The state and the texts are read inside the answer, while the dialog and its edits still
      // exist.
      open = d.IsOpen();
      left211 = d.Text(211);
      left212 = d.Text(212);
    });
    TPwdDlg(win.get()).Execute();
    EXPECT_TRUE(open) << c.password << "/" << c.confirmation;
    ASSERT_EQ(boxes.size(), 1u) << c.password << "/" << c.confirmation;
    EXPECT_EQ(boxes[0].text, c.error);
    if (c.emptied) {
      EXPECT_EQ(left211, "");
      EXPECT_EQ(left212, "");
    } else {
      EXPECT_EQ(left211, c.password);
    }
    // A refused entry must not reach the window, even when the password itself was acceptable and
    // only the boxes were wrong.
    EXPECT_EQ(win->ProtectionFlags, 0);
  }
}

TEST_F(ProtectionTest, DialogStartsWithTheAuthorBlockAndSaveChecked) {
  // Only two of the four author fields are set, the first and the last, which ties 213 to Author
  // and 216 to Homepage.
  CopyBounded(win->Author, "Rui");
  CopyBounded(win->Homepage, "rui.pt");
  testhooks::AnswerDialog("SETPW", [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "");
    EXPECT_EQ(d.Text(212), "");
    EXPECT_EQ(d.Text(213), "Rui");
    EXPECT_EQ(d.Text(216), "rui.pt");
    EXPECT_TRUE(d.IsChecked(271));
    EXPECT_FALSE(d.IsChecked(272));
    EXPECT_FALSE(d.IsChecked(273));
    EXPECT_FALSE(d.IsChecked(274));
    d.Type(213, std::string(150, 'a'));  // edits take 99 characters
    EXPECT_EQ(d.Text(213).size(), 99u);
  });
  TPwdDlg(win.get()).Execute();
}

TEST_F(ProtectionTest, RemovingClearsTheProtectionAndTheCaptionMark) {
  Protect("senha", {true, false, false, true});
  ASSERT_STREQ(win->GetCaption(), "doc+");
  // Locks the window again; otherwise command 76 would go straight to "SETPW" and the "ASKPW"
  // answer would stay queued.
  win->Unlocked = 0;
  AnswerAskPassword("senha");
  AnswerSetPassword("", "", {true, false, false, false}, 2);  // "remover"
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 76));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(win->ProtectionFlags, 0);
  EXPECT_STREQ(win->Author, "");
  // A right password shows no message of its own, so the only box is the one about the removal.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não protegido");
  EXPECT_STREQ(win->GetCaption(), "doc");
}

TEST_F(ProtectionTest, ChangingTheProtectionNeedsThePassword) {
  Protect("senha", {false, false, true, false});
  win->Unlocked = 0;
  AnswerAskPassword("errada");
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 76));
  EXPECT_EQ(testhooks::PendingDialogAnswers("SETPW"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "não autorizado");
  // The refusal leaves the protection as Protect set it: box 273 alone, which is 4.
  EXPECT_EQ(win->ProtectionFlags, 4);
}

TEST_F(ProtectionTest, PasswordIsAskedOnlyForProtectedOperationsOfALockedWindow) {
  Protect("senha", {false, true, false, false});  // inventory only
  struct Case {
    int unlocked;
    uint16_t flags;
    // A password is needed only when the window is locked and flags and mask share a bit. The rows
    // cover each way out: already unlocked, no flags, 2 against 1, 2 against 4, 4 against 1, and
    // 1024, which lies outside the mask 1023.
    int mask;
  } granted[] = {{1, 2, 2}, {0, 0, 1023}, {0, 2, 1}, {0, 2, 4}, {0, 4, 1}, {0, 1024, 1023}};
  for (const Case& c : granted) {
    win->Unlocked = static_cast<uint8_t>(c.unlocked);
    win->ProtectionFlags = c.flags;
    // No answer is queued, so these calls must be granted without opening "ASKPW".
    EXPECT_TRUE(win->AskPassword(c.mask)) << c.flags << " " << c.mask;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ProtectionTest, OneRightAnswerUnlocksTheWindow) {
  Protect("Segredo", {true, true, true, false});
  win->Unlocked = 0;
  // Cancel: refused without a message.
  AnswerAskPassword(nullptr);
  // Box 272 set the flag 2, so this mask is protected and the dialog does open.
  EXPECT_FALSE(win->AskPassword(2));
  EXPECT_TRUE(boxes.empty());
  // Wrong (case counts) or empty: "não autorizado".
  for (const char* wrong : {"segredo", ""}) {
    boxes.clear();
    AnswerAskPassword(wrong);
    EXPECT_FALSE(win->AskPassword(2)) << wrong;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "não autorizado");
  }
  // Neither the cancel nor the wrong entries may have unlocked the window on the way.
  EXPECT_EQ(win->Unlocked, 0);
  testhooks::AnswerDialog("ASKPW", [&](testhooks::DialogDriver& d) {
    d.Type(211, "Segredo");
    d.Click(1);
  });
  EXPECT_TRUE(win->AskPassword(4));
  // Unlocked is one flag for the whole window, not one for each operation: an answer given for
  // mask 4 also opens 1, 2 and 1023.
  EXPECT_EQ(win->Unlocked, 1);
  // Every protected operation goes on from now on without asking.
  for (int mask : {1, 2, 4, 1023}) EXPECT_TRUE(win->AskPassword(mask));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
}

TEST_F(ProtectionTest, SavedDocumentKeepsTheProtectionAndNoReversiblePassword) {
  // Accented letters and the euro sign take several bytes in UTF-8, so this also exercises
  // passwords whose byte length differs from their character count.
  const char* password = "Órfã ñandú €";
  Protect(password, {true, false, false, true});
  CopyBounded(win->Author, "Zé");
  CopyBounded(win->Text, "conteúdo");
  win->Modified = 1;
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 57));  // unlocked by its author: no question
  EXPECT_EQ(win->writes, 1);
  std::string bytes = Contents(Path("doc.tdoc"));
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("Órfã"), std::string::npos);
  EXPECT_EQ(bytes.find("ñandú"), std::string::npos);
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
  EXPECT_NE(bytes.find("Zé"), std::string::npos);
  // No byte-wise scramble of the password either: its length is not kept.
  size_t at = bytes.find("$argon2id$");
  // The two bytes before the hash are its count, low byte first. Each is widened as unsigned,
  // since a negative char would spread its sign over the high bits.
  uint16_t stored = static_cast<uint8_t>(bytes[at - 2]) | static_cast<uint8_t>(bytes[at - 1]) << 8;
  // The password is 18 bytes long in UTF-8, so a record keeping its length would hold 19, with the
  // terminating zero.
  EXPECT_NE(stored, std::strlen(password) + 1);

  // Another window on the same document asks anew.
  ProtectedDocWin other(Path("doc.tdoc").c_str());
  ASSERT_TRUE(other.Create());
  ASSERT_EQ(other.LoadDocument(), 0);
  EXPECT_EQ(other.ProtectionFlags, 1 + 1024);
  // Being unlocked belongs to the window and is not saved, so a newly loaded document starts
  // locked.
  EXPECT_EQ(other.Unlocked, 0);
  EXPECT_STREQ(other.Author, "Zé");
  EXPECT_STREQ(other.GetCaption(), "doc+");
  // The same letters without their accents must not be accepted.
  AnswerAskPassword("Orfa nandu");
  EXPECT_FALSE(other.AskPassword(1));
  AnswerAskPassword(password);
  EXPECT_TRUE(other.AskPassword(1));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  other.Modified = 0;
  other.Destroy();
}

TEST_F(ProtectionTest, SaveOfALockedDocumentAsksForThePassword) {
  Protect("abc", {true, false, false, false});
  win->Unlocked = 0;
  win->Modified = 1;
  AnswerAskPassword("xyz");
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 57));
  // A wrong password stops the save before WriteDocument is called.
  EXPECT_EQ(win->writes, 0);
  // Protected only for the notebook: saves without asking.
  win->ProtectionFlags = 4;
  // Saving asks only for the flag 1; with 4 alone no answer is needed and none is queued.
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 57));
  EXPECT_EQ(win->writes, 1);
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
}

TEST_F(ProtectionTest, RecordsOfOtherWritersRead) {
  struct Case {
    const char* name;
    std::string password;  // the record's first string
    // The flags expected after loading. Every file here is written with kProtectSave, yet the
    // empty password is expected to come out as 0 and unlocked.
    uint16_t flags;
    int unlocked;
    std::vector<const char*> refused;
    const char* accepted;  // nullptr: no entry unlocks it
  } cases[] = {
      {"empty password", "", 0, 1, {}, nullptr},  // loads as unprotected
      // The older scramble of "segredo" and of "Órfã" (c^3 mod 257 for each byte).
      {"older scramble", "\xce\xf5\xdc\xc4\xf5\x0d\x86", 1, 0,
       {"", "\xce\xf5\xdc\xc4\xf5\x0d\x86", "Segredo", "segred", "segredo "}, "segredo"},
      {"older scramble, accented", "\xa8\x03\xc4\x37\xa8\x28", 1, 0, {"Orfa", "órfã"}, "Órfã"},
      // Scrambles of no typed password ("zYW\xaf" and "i2q" read back).
      {"foreign scramble", "\x8f\x12\x45\x9a", 1, 0, {"", "\x8f\x12\x45\x9a", "abc"}, nullptr},
      {"text in the clear", "abc", 1, 0, {"abc"}, nullptr},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("old.tdoc"), OtherWritersDoc(c.password));
    ProtectedDocWin w(Path("old.tdoc").c_str());
    ASSERT_TRUE(w.Create());
    // An unusable first string is no load error: the document opens and only its password can
    // never be matched.
    ASSERT_EQ(w.LoadDocument(), 0) << c.name;
    EXPECT_EQ(w.ProtectionFlags, c.flags) << c.name;
    EXPECT_EQ(w.Unlocked, c.unlocked) << c.name;
    EXPECT_STREQ(w.Author, "autor") << c.name;
    // The wrong guesses go first, because an accepted password unlocks the window and AskPassword
    // would then return true without asking. They include the stored bytes themselves, so typing
    // what the file holds opens nothing.
    for (const char* guess : c.refused) {
      AnswerAskPassword(guess);
      EXPECT_FALSE(w.AskPassword(1)) << c.name << " " << guess;
    }
    if (c.accepted) {
      AnswerAskPassword(c.accepted);
      EXPECT_TRUE(w.AskPassword(1)) << c.name;
      // Once given, the hash stands in the scramble's place.
      EXPECT_TRUE(IsPasswordHash(w.Password)) << c.name;
      EXPECT_TRUE(PasswordMatches(w.Password, c.accepted)) << c.name;
    }
    // An empty queue shows that each guess really opened a dialog.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0) << c.name;
    w.Modified = 0;
    w.Destroy();
  }
}

TEST_F(ProtectionTest, AnOlderScrambleIsNeverWrittenBack) {
  const std::string scramble = "\xce\xf5\xdc\xc4\xf5\x0d\x86";  // "segredo"
  struct Case {
    const char* name;
    uint16_t flags;
    const char* given;  // the password typed before saving, or none
  } cases[] = {
      {"unlocked with its password, then saved", 1, "segredo"},
      {"protected only for the notebook, saved without asking", 4, nullptr},
  };
  for (const Case& c : cases) {
    // Written anew for each case, since the save in the round before replaced the file.
    WriteBytes(Path("old.tdoc"), OtherWritersDoc(scramble, c.flags));
    ProtectedDocWin w(Path("old.tdoc").c_str());
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(w.LoadDocument(), 0) << c.name;
    ASSERT_EQ(w.ProtectionFlags, c.flags) << c.name;
    // In the second case nobody types the password, so the hash written by the save has to come
    // from the stored scramble alone.
    if (c.given) {
      AnswerAskPassword(c.given);
      ASSERT_TRUE(w.AskPassword(1)) << c.name;
    }
    w.Modified = 1;
    ASSERT_TRUE(testhooks::SendCommand(&w, 57)) << c.name;
    EXPECT_EQ(w.writes, 1) << c.name;
    std::string saved = Contents(Path("old.tdoc"));
    // Three searches on the raw bytes: the scramble is gone, a hash is there, and the password
    // does not appear in clear.
    EXPECT_EQ(saved.find(scramble), std::string::npos) << c.name;
    EXPECT_NE(saved.find("$argon2id$"), std::string::npos) << c.name;
    EXPECT_EQ(saved.find("segredo"), std::string::npos) << c.name;

    // Read back: the same password unlocks it, now through its hash.
    ProtectedDocWin again(Path("old.tdoc").c_str());
    ASSERT_TRUE(again.Create());
    ASSERT_EQ(again.LoadDocument(), 0) << c.name;
    EXPECT_TRUE(IsPasswordHash(again.Password)) << c.name;
    EXPECT_EQ(again.Unlocked, 0) << c.name;
    AnswerAskPassword("segredo");
    // kProtectAny asks whichever flag the case uses, 1 or 4, so one check serves both rounds.
    EXPECT_TRUE(again.AskPassword(kProtectAny)) << c.name;
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0) << c.name;
    again.Destroy();
    w.Modified = 0;
    w.Destroy();
  }
}

TEST_F(ProtectionTest, AuthorCommandShowsTheBlockOnlyWhenProtectedToShowIt) {
  TCommandEnabler before(77);
  // The enabler is handed to CeAuthor directly, which tests the command's state without a menu.
  win->CeAuthor(before);
  EXPECT_FALSE(before.IsEnabled());
  // Protection without box 274 is not enough to offer the author block.
  Protect("abc", {true, false, false, false});
  TCommandEnabler without(77);
  win->CeAuthor(without);
  EXPECT_FALSE(without.IsEnabled());
  // The window is still unlocked from the first Protect, so command 76 needs no "ASKPW" answer
  // before this one.
  AnswerSetPassword("abc", "abc", {true, false, false, true}, 1, {"Ana", "2001", "a@b", "ab.br"});
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 76));
  TCommandEnabler with(77);
  win->CeAuthor(with);
  EXPECT_TRUE(with.IsEnabled());
  // Discards the message from setting the protection, leaving only the author box to count.
  boxes.clear();
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 77));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "autor");
  EXPECT_EQ(boxes[0].text, "Ana\r\n2001\r\na@b\r\nab.br");
}

}  // namespace
