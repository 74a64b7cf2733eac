// Response tables: each window class binds command ids to its handlers and
// enablers in a static table that names its base class's table; lookups try
// the class's own table first, then its base's, and so on up the chain.
//
//   class TMyWin : public TFrameWindow {
//     void CmOpen();
//     void CeOpen(TCommandEnabler& ce);
//     DECLARE_RESPONSE_TABLE(TMyWin);
//   };
//   DEFINE_RESPONSE_TABLE(TMyWin, TFrameWindow)
//     EV_COMMAND(59, CmOpen),
//     EV_COMMAND_ENABLE(59, CeOpen),
//   END_RESPONSE_TABLE;
#pragma once

#include <initializer_list>
#include <vector>

class TWindow;

// Asked before a menu opens and before an accelerator runs: the handler may
// grey the command or set its check mark.
class TCommandEnabler {
 public:
  explicit TCommandEnabler(int id) : id_(id) {}
  int GetId() const { return id_; }
  void Enable(bool enable = true) {
    enabled_ = enable;
    handled_ = true;
  }
  // 0 unchecked, 1 checked.
  void SetCheck(int state) { check_ = state; }
  bool GetHandled() const { return handled_; }
  bool IsEnabled() const { return enabled_; }
  // -1 when no handler set the check mark.
  int GetCheck() const { return check_; }

 private:
  int id_;
  bool enabled_ = true;
  bool handled_ = false;
  int check_ = -1;
};

struct TResponseEntry {
  int id;
  void (*command)(TWindow*);
  void (*enabler)(TWindow*, TCommandEnabler&);
};

class TResponseTable {
 public:
  using BaseFn = const TResponseTable& (*)();
  TResponseTable(BaseFn base, std::initializer_list<TResponseEntry> entries) : base_(base), entries_(entries) {}
  // The command handler of id, searched here and then in the base tables.
  const TResponseEntry* FindCommand(int id) const;
  const TResponseEntry* FindEnabler(int id) const;

 private:
  BaseFn base_;
  std::vector<TResponseEntry> entries_;
};

namespace kv_response {
template <class T, void (T::*M)()>
void Command(TWindow* w) {
  (static_cast<T*>(w)->*M)();
}
template <class T, void (T::*M)(TCommandEnabler&)>
void Enabler(TWindow* w, TCommandEnabler& ce) {
  (static_cast<T*>(w)->*M)(ce);
}
}  // namespace kv_response

#define DECLARE_RESPONSE_TABLE(cls)                                                 \
 public:                                                                            \
  static const TResponseTable& StaticResponseTable();                               \
  const TResponseTable& GetResponseTable() const override { return StaticResponseTable(); }

#define DEFINE_RESPONSE_TABLE(cls, base)                          \
  const TResponseTable& cls::StaticResponseTable() {              \
    using ResponseSelf = cls;                                     \
    static const TResponseTable table(&base::StaticResponseTable, {

#define EV_COMMAND(id, method) \
  TResponseEntry { (id), &kv_response::Command<ResponseSelf, &ResponseSelf::method>, nullptr }
#define EV_COMMAND_ENABLE(id, method) \
  TResponseEntry { (id), nullptr, &kv_response::Enabler<ResponseSelf, &ResponseSelf::method> }

#define END_RESPONSE_TABLE \
  });                      \
  return table;            \
  }
