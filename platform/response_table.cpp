/*
 * Resolves a command id from a class's own table up through its bases; entries lacking the wanted
 * pointer are skipped, since commands and enablers occupy separate entries.
 */
#include "platform/response_table.h"

const TResponseEntry* TResponseTable::FindCommand(int id) const {
  for (const TResponseTable* t = this; t; t = t->base_ ? &t->base_() : nullptr)
    for (const TResponseEntry& e : t->entries_)
      if (e.id == id && e.command) return &e;
  return nullptr;
}

const TResponseEntry* TResponseTable::FindEnabler(int id) const {
  for (const TResponseTable* t = this; t; t = t->base_ ? &t->base_() : nullptr)
    for (const TResponseEntry& e : t->entries_)
      if (e.id == id && e.enabler) return &e;
  return nullptr;
}
