export { reportPolicyViolations } from './reportViolations';
