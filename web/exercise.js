// Exercise mode: each tab hides its output, its picture and Break it until
// the learner asks, so that a learner can work the cipher by hand first and
// a teacher can print a worksheet. A new input hides the answer again: it
// is a new exercise. The mode is kept in the page's address.
'use strict';

(() => {
  const box = element('input', { id: 'exercise', type: 'checkbox' });
  const setting = element('p', { class: 'exercise-setting' }, box, ' ',
    element('label', { for: 'exercise', text: 'Exercise mode: hide each answer and Break it until asked' }));
  document.querySelector('header').append(setting);
  const show = (on) => {
    box.checked = on;
    document.body.classList.toggle('exercise', on);
  };
  pageSettings.push({ name: 'exercise', get: () => (box.checked ? '1' : null), set: (value) => show(value === '1') });
  box.addEventListener('change', () => {
    show(box.checked);
    saveToAddress(openTab);
  });

  // One "Show the answer" a panel, after what the learner types; typing
  // there hides the answer again.
  // A printed worksheet sets its task in words of its own, since it has no
  // button to show the answer.
  const offer = (panel, after, input, what, task) => {
    const id = `${panel.id || 'any'}-answers`;
    const button = element('button', { type: 'button', class: 'secondary reveal', 'aria-expanded': 'false', text: 'Show the answer' });
    const prompt = element('p', { class: 'note exercise-prompt', text: what });
    after.after(element('div', { class: 'exercise-only', id }, prompt, element('p', { class: 'print-only exercise-task', text: task }), button));
    const reveal = (on) => {
      panel.classList.toggle('revealed', on);
      button.setAttribute('aria-expanded', String(on));
      button.textContent = on ? 'Hide the answer' : 'Show the answer';
    };
    button.addEventListener('click', () => reveal(!panel.classList.contains('revealed')));
    input.addEventListener('input', () => reveal(false));
  };
  window.addEventListener('DOMContentLoaded', () => {
    for (const panel of document.querySelectorAll('#panels > .panel')) {
      offer(panel, panel.querySelector('form.fields'), panel.querySelector('form.fields'), 'Work it out by hand first, then show what the program gives and how it breaks.',
        'Task: work out by hand what the program gives for the input above, then check it on the page.');
    }
    const any = document.querySelector('.break.any');
    if (any) {
      offer(any, any.querySelector('.blanks-note'), any.querySelector('#any-text'), 'Name the cipher and break it by hand first, then show codebreaker\'s answer.',
        'Task: name the cipher of the text above and break it by hand.');
    }
  });
})();
