const en = {
  banner: "Auth Server has Updated the Recommend Version to {{recommended}} build. You're still running {{client}} build.",
  bannerLine: 'Update & Reload to get the latest features.',
  updateReload: 'Update & Reload',
  dismiss: 'Dismiss',
  forceDesktop: 'Force Next Desktop Update',
  queueOk: 'The next desktop update will install automatically when it finishes downloading.',
  queueFailed: 'Failed to queue the next desktop update.',
};

export default en;
export type VersionTexts = typeof en;
