#pragma once

class Windows;

// "Start Spinning >" of the spin editor: spins the article in the editor with
// the user's choices and hands the articles to the results window, which is
// then shown in place of the editor. Failures are reported under
// "Form4.PushButton8_Click".
void startSpinning(Windows& windows);
