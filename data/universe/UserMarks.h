// Program-wide dirty flags of the four user-mark files. The stock record's setters raise them
// when a mark changes; the universe rewrites a file at the next save while its flag is set.
// Nothing clears them.
#pragma once

enum class UserMarkFile { Memo, Fusen, Funda, Zaimu };

void MarkUserMarksDirty(UserMarkFile file);
bool IsUserMarksDirty(UserMarkFile file);
// Tests start from clean flags.
void ResetUserMarksDirtyForTest();
