// The program kobu.exe: the game's rules object, then the application.
// Static construction runs in this order and destruction in the reverse,
// so the rules object outlives the application.
#include "kobu_app.h"
#include "rule_table.h"

namespace {
CRuleTable& g_rules = GetGameRules();
}  // namespace

CKobuApp theApp;
