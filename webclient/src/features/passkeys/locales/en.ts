const en = {
  registrationRouteLabel: 'the passkey registration page',
  deviceApprovalRouteLabel: 'the device approval page',
  deviceProtectionRouteLabel: 'the device protection page',
};

export default en;
export type PasskeysTexts = typeof en;
