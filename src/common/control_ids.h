// Every control id of the player's windows. The page's controls are found
// by these ids alone; q is a question number from 1, f an answer field
// number from 1 (f = q with one answer per question, 2q - 1 and 2q with
// two).
#pragma once

// The question page.
constexpr int kCaptionId = 156;       // answer labels, two per picture row
constexpr int kNumberIdBase = 2000;   // 2000 in the text layout, 2000 + q in the others
constexpr int kNumberIdLast = 2240;   // the colour rule's upper bound, plus the field count
constexpr int kQuestionId = 3000;     // every question text of the text layout
constexpr int kAnswerIdBase = 4000;   // 4000 + f
constexpr int kVerdictIdBase = 5000;  // 5000 + f: always answer id + 1000
constexpr int kPlayIdBase = 6000;     // 6000 + q
constexpr int kStopIdBase = 7000;     // 7000 + q
constexpr int kRevealIdBase = 8000;   // 8000 + q
constexpr int kPictureIdBase = 9900;  // 9900 + q: picture or player field
constexpr int kVerdictToAnswer = kVerdictIdBase - kAnswerIdBase;

constexpr int AnswerFieldId(int field) { return kAnswerIdBase + field; }
constexpr int VerdictFieldId(int field) { return kVerdictIdBase + field; }
constexpr int FieldOfAnswerId(int id) { return id - kAnswerIdBase; }

// The header bar. Its own controls' ids lie from kHeaderIdFirst to
// kHeaderIdLast; its rules keep the dialog's colours.
constexpr int kHeaderIdFirst = 20;
constexpr int kLinkId = 24;
constexpr int kById = 25;
constexpr int kAuthorId = 26;
constexpr int kSaveButtonId = 27;
constexpr int kDescriptionId = 28;
constexpr int kTitleId = 29;
constexpr int kCodeFieldId = 30;
constexpr int kCodeLabelId = 31;
constexpr int kScoreFieldId = 32;
constexpr int kHideBoxId = 33;
constexpr int kHeaderIdLast = kHideBoxId;
constexpr int kScoreRuleId = 120;
constexpr int kBlockRuleId = 121;
constexpr int kLinkRuleId = 122;

// The main window.
constexpr int kCreditsId = 8000;
