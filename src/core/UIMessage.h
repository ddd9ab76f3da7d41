#pragma once

namespace gemfall {

// What an interface element tells the others; the parameters' meaning
// depends on the message.
enum class UIMessageDefine : int {
    SelectCharacter = 0,
    MyRankLoad = 1,
    ChangeNickName = 2,
    SelectChesetItem = 3,
    RefreshChest = 4,
    UnlockCharacter = 5,
    AccuieCardCharacter = 6,
    PlayCharacterEnable = 7,
    RefreshLobbyCharacter = 8,
    UpgradeCharacterState = 9,
    StartPlay = 10,
    SelectSkill = 11,
};

struct UIMessage {
    UIMessageDefine messageID = UIMessageDefine::SelectCharacter;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
    int param4 = 0;
};

}  // namespace gemfall
