const en = {
  cancel: 'Cancel',
  reason: 'Reason (optional)',
  reasonPlaceholder: 'Enter a reason...',
  kick: {
    title: 'Kick Member',
    body: 'Kick {{username}} from this server? They will be able to rejoin with an invite.',
    action: 'Kick Member',
    busy: 'Kicking...',
    failed: 'Failed to kick member.',
    done: '{{username}} has been kicked',
  },
  ban: {
    title: 'Ban Member',
    body: 'Permanently ban {{username}} from this server? They will not be able to rejoin.',
    action: 'Ban Member',
    busy: 'Banning...',
    failed: 'Failed to ban member.',
    done: '{{username}} has been banned',
  },
};

export type ModerationTexts = typeof en;
export default en;
