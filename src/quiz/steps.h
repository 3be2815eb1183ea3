#pragma once

#include "quiz/step.h"

namespace quorvel::quiz {

// The steps of the quiz flow, in the order a run meets them.
Step startUp(Quiz& quiz);
Step introductionScreen(Quiz& quiz);
Step introductionLoop(Quiz& quiz);
Step startQuiz(Quiz& quiz);
Step enterTest(Quiz& quiz);
Step nextQuestion(Quiz& quiz);
Step showQuestion(Quiz& quiz);
Step questionLoop(Quiz& quiz);
Step checkAnswer(Quiz& quiz);
Step afterAnswerLoop(Quiz& quiz);
Step leaveAnswer(Quiz& quiz);
Step jumpToQuestion(Quiz& quiz);
Step soundSwitchFromQuestionScreen(Quiz& quiz);
Step soundSwitch(Quiz& quiz);
Step copyScreen(Quiz& quiz);
Step closingScreen(Quiz& quiz);
Step closingButtons(Quiz& quiz);
Step closingLoop(Quiz& quiz);
Step closingAction(Quiz& quiz);
Step printDialog(Quiz& quiz);

}  // namespace quorvel::quiz
