export const HEADER_ONLY_DIRECTIVES: readonly string[];
export function policyHeader(options?: { devServerNonce?: string }): string;
export function policyMetaContent(): string;
export function policyMetaTag(): string;
